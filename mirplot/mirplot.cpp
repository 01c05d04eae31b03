// MIRPLOT, the output graph program: graphs of the crop models' output and
// of measured data, started by the menu shell in a crop's data directory.
#include <filesystem>
#include <new>
#include <string>

#include "dos/dos.hpp"
#include "frame.hpp"
#include "screen/screen.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    mirplot::ProgramState st;
    if (!mirplot::RegisterGraphicsDrivers(st.graphics.device)) return 1;
    mirplot::ResetGraphicsState(st.graphics.device);
    st.programDir = dos::programDir();
    st.dataPath = mirplot::dataPathOf(fs::current_path());
    const uint16_t startMode = static_cast<uint16_t>(screen::console().videoMode());
    const bool fieldData = argc > 1 && std::string(argv[1]) == "E";
    st.settings = mirplot::LoadGraphSettings(st.programDir, fieldData, static_cast<int16_t>(startMode), st.plot);
    mirplot::allocateSeries(st.plot);
    int code = 0;
    {
        mirplot::MirplotApp app(st, startMode, fieldData);
        try {
            app.run();
        } catch (const mirplot::ProgramHalt& h) {
            code = h.code;
        } catch (const std::bad_alloc&) {
            code = 203;  // heap overflow
        } catch (...) {
            code = 217;  // an error nothing handled
        }
        mirplot::exitHandler(code);
    }
    return code;
}
