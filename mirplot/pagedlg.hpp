// The dialogs of the selection screens that end on their own buttons.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "select.hpp"
#include "tv/tv.hpp"

namespace mirplot {

// A dialog that ends on each command it is given and, when it has pages,
// on PgDn and PgUp (as Next and Previous).
class PagedDialog : public tv::TDialog {
  public:
    PagedDialog(const tv::TRect& r, const std::string& aTitle, bool paged, std::vector<uint16_t> endCommands)
        : tv::TDialog(r, aTitle), paged_(paged), ends_(std::move(endCommands)) {}
    void handleEvent(tv::TEvent& event) override {
        if (event.what == tv::evKeyDown && paged_ &&
            (event.keyDown.keyCode == tv::kbPgDn || event.keyDown.keyCode == tv::kbPgUp)) {
            endModal(event.keyDown.keyCode == tv::kbPgDn ? cmNextPage : cmPrevPage);
            clearEvent(event);
            return;
        }
        tv::TDialog::handleEvent(event);
        if (event.what == tv::evCommand &&
            std::find(ends_.begin(), ends_.end(), event.message.command) != ends_.end()) {
            endModal(event.message.command);
            clearEvent(event);
        }
    }

  private:
    bool paged_;
    std::vector<uint16_t> ends_;
};

}  // namespace mirplot
