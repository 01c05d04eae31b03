// A reporter that keeps the messages instead of showing them, and answers
// confirmations with a preset answer.
#pragma once

#include <string>
#include <vector>

#include "expedit/core/report.hpp"

namespace expedittest {

struct RecordingReporter : expedit::Reporter {
    struct Message {
        char kind;  // 'E' error, 'I' information, 'C' confirmation
        std::string text;
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> messages;
    bool answer = true;

    void error(std::string_view text) override { messages.push_back({'E', std::string(text)}); }
    void information(std::string_view text) override {
        messages.push_back({'I', std::string(text)});
    }
    bool confirm(std::string_view text) override {
        messages.push_back({'C', std::string(text)});
        return answer;
    }
};

}  // namespace expedittest
