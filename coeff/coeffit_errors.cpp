/*
 * Turns DOS run-time error numbers into a status text, a message on the screen or an exception.
 * onError chooses by the number and by currentFile, which the caller must set or empty beforehand;
 * report does the writing and waits for a line.
 */
#include "coeff/coeffit_errors.hpp"

namespace coeff {

void FileErrorHandler::report(const std::string& line1, const std::string& line2, const std::string& detail) {
    for (const int row : {22, 23}) con_.blank(row, 3, 77);
    if (!detail.empty()) {
        con_.blank(21, 3, 77);
        con_.at(21, 3, detail.substr(0, 76));
    }
    con_.at(22, 3, line1);
    con_.at(23, 3, line2);
    con_.readLine();
}

void FileErrorHandler::onError(int error) {
    const auto message = [&](const std::string& line1, const std::string& line2) { report(line1, line2); };
    switch (error) {
        case runerror::kAlreadyOpen:
            message("ERROR - File " + currentFile + " already open.", "Press ENTER to continue.");
            status = "FILE OPEN";
            return;
        case runerror::kFileNotFound:
            if (currentFile.empty()) {
                status = "NO FILE";
                return;
            }
            closeControlFile_();
            message("ERROR - File " + currentFile + " does not exist.",
                    "Press ENTER to return to the main menu.");
            throw ReturnToMain{};
        case runerror::kPathNotFound:
        case runerror::kBadFileName:
            // No return follows because this screen ends the run, so control does not go on into
            // the default.
            missingDirectoryScreen(con_, error);
        default:
            return;
    }
}

}  // namespace coeff
