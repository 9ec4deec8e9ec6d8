// screen.png and file-dialog.png: the simulated screen as the host's
// renderer draws it; panel.png: the cockpit as the host's renderer draws it.
#include <stdexcept>

#include "pictures.h"
#include "simhost/render.h"

namespace tarnwick::play {

bool PicturesAvailable() { return true; }

void WriteScreenPicture(const std::vector<simhost::DrawOp> &screen, const ScreenArea &area,
                        const std::filesystem::path &path) {
    const simhost::render::Image image =
        simhost::render::RenderScreen(screen, {area.left, area.bottom, area.right, area.top}, area.scale);
    simhost::render::WritePng(image, path.string());
}

void WritePanelPicture(const simhost::Cockpit &cockpit, const std::filesystem::path &path) {
    simhost::render::WritePng(simhost::render::RenderCockpit(cockpit), path.string());
}

}  // namespace tarnwick::play
