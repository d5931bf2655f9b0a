// The smallest program of the lobby's libraries: one window holding one web view that loads a
// local page. bench/web_start.py starts it beside Lobby; it prints "loaded" once the page is in.
#include <QApplication>
#include <QTextStream>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv) {
    // As Lobby: the browser engine shares the application's graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: bench_web_window PAGE.html\n";
        return 2;
    }
    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("bench_web_window"));
    view.resize(926, 600);
    QObject::connect(&view, &QWebEngineView::loadFinished, [](bool ok) {
        QTextStream(stdout) << (ok ? "loaded" : "failed") << Qt::endl;
    });
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
