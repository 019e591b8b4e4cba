// svg-png <in.svg> <out.png> <size>: one square PNG of the drawing, transparent around it.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    // Exits with 2 when the argument count is wrong, and with 1 when the drawing is invalid or
    // saving fails.
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg-png <in.svg> <out.png> <size>\n");
        return 2;
    }
    // Set before QGuiApplication is created, so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer r(QString::fromLocal8Bit(argv[1]));
    if (!r.isValid()) {
        std::fprintf(stderr, "not a drawing: %s\n", argv[1]);
        return 1;
    }
    const int boyut = std::atoi(argv[3]);
    QImage img(boyut, boyut, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p);
    p.end();
    return img.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
