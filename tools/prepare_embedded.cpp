// Prepares the embedded default beside the programs on first run, exactly as
// the server manager would: the configuration file, the main database made
// from the template and the demonstration account set.
//   prepare_embedded <program folder>
#include <filesystem>
#include <iostream>

#include "common/program_folder.h"
#include "platform/ui/messages.h"
#include "servermanager/windows/demo_account_set_actions.h"

namespace fs = std::filesystem;
using namespace morvantis;

namespace {
// Messages go to the terminal; questions are answered Yes.
class ConsoleMessages final : public ui::Messages {
public:
    ui::Answer show(const ui::Message& m) override {
        std::cout << m.text << "\n";
        return m.buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::Yes;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string& d) override {
        return d;
    }
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: prepare_embedded <program folder>\n";
        return 2;
    }
    set_program_folder(fs::absolute(argv[1]).string());
    ConsoleMessages console;
    ui::install_messages(&console);
    try {
        servermanager::OperationProgress progress;
        progress.status = [](const std::string& text) { std::cout << text << "\n"; };
        if (!servermanager::prepare_first_run(progress)) return 1;
    } catch (const std::exception& e) {
        std::cerr << "prepare_embedded: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
