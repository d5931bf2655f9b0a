// Build step: paints the language variants of the updater's splash into an images folder.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "updater/splash.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IMAGES_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) return 1;
    const bool ok =
        Paint_Splash(SplashVariant::Chinese).save(folder + "/download_zh.jpg", "JPG", 90) &&
        Paint_Splash(SplashVariant::Portuguese).save(folder + "/download_pt.jpg", "JPG", 90);
    return ok ? 0 : 1;
}
