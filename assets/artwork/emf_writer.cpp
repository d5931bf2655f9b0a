#include "emf_writer.h"

#include <libEMF/emf.h>

bool Write_Emf(const std::string& path, int width, int height,
               const std::vector<Emf_Shape>& shapes) {
    // The reference device of the library has 3.2 pixels per millimetre; a frame of that many
    // hundredths of a millimetre gives one pixel per logical unit.
    RECT frame{0, 0, width * 100 * 10 / 32, height * 100 * 10 / 32};
    HDC dc = CreateEnhMetaFileA(0, path.c_str(), &frame, "Zentak card");
    if (!dc) return false;
    SetPolyFillMode(dc, WINDING);
    SelectObject(dc, GetStockObject(NULL_PEN));
    for (const Emf_Shape& shape : shapes) {
        std::vector<POINT> points;
        std::vector<INT> counts;
        for (const auto& ring : shape.rings) {
            if (ring.size() < 3) continue;
            for (const auto& [x, y] : ring) points.push_back(POINT{x, y});
            counts.push_back(INT(ring.size()));
        }
        if (counts.empty()) continue;
        HBRUSH brush = CreateSolidBrush(
            RGB((shape.rgb >> 16) & 0xFF, (shape.rgb >> 8) & 0xFF, shape.rgb & 0xFF));
        HGDIOBJ old = SelectObject(dc, brush);
        PolyPolygon(dc, points.data(), counts.data(), INT(counts.size()));
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    if (!mf) return false;
    DeleteEnhMetaFile(mf);
    return true;
}
