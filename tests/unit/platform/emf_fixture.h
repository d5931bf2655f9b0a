#pragma once
// Writes a small enhanced metafile with libEMF: a red rectangle (0,0)-(40,30) under a blue
// ellipse (10,5)-(30,25), in a 10 x 10 mm frame. Kept apart from Qt headers, which clash with
// the GDI declarations.
bool Write_Test_Emf(const char* path);
