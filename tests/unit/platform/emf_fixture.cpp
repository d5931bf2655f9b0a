/*
 * Records two filled shapes through a libEMF device context into the file at path, and returns
 * false if the context cannot be created or closed.
 */
#include "emf_fixture.h"

#include <libEMF/emf.h>

bool Write_Test_Emf(const char* path) {
    RECT frame{0, 0, 1000, 1000};  // hundredths of a millimetre
    HDC dc = CreateEnhMetaFileA(0, path, &frame, "test picture");
    if (!dc) return false;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    Rectangle(dc, 0, 0, 40, 30);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, blue);
    Ellipse(dc, 10, 5, 30, 25);
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    if (!mf) return false;
    // Frees the handle only; the file stays for the caller.
    DeleteEnhMetaFile(mf);
    return true;
}
