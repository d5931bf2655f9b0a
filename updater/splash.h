#pragma once
#include <QImage>
#include <QString>

// The updater's splash pictures, painted rather than shipped: the design picture at run time,
// the language variants at build time (images/download_zh.jpg, images/download_pt.jpg).
constexpr int kSplashWidth = 362;
constexpr int kSplashHeight = 211;

enum class SplashVariant { Design, Chinese, Portuguese };

QImage Paint_Splash(SplashVariant variant);
