#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Filled shapes of a vector picture, in whole logical units. Kept free of Qt headers: the GDI
// declarations of libEMF clash with them.
struct Emf_Shape {
    std::vector<std::vector<std::pair<int, int>>> rings;  // outlines; holes run the other way
    uint32_t rgb = 0;                                     // 0xRRGGBB
};

// Writes the shapes, in order, as an enhanced metafile of width x height logical units whose
// picture frame is the same size, so a reader draws it with those proportions.
bool Write_Emf(const std::string& path, int width, int height,
               const std::vector<Emf_Shape>& shapes);
