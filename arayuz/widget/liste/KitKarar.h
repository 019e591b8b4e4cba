#pragma once
// The small choices of the shared views, where tests reach them.

#include <QObject>
#include <QString>
#include <QVariantMap>

class KitKarar : public QObject {
    Q_OBJECT
    // The shared back-arrow icon's name.
    Q_PROPERTY(QString geriIkon READ geriIkon CONSTANT)
public:
    static KitKarar& inst();

    // The shared button style, by its property names, for the views to draw with.
    Q_INVOKABLE static QVariantMap butonStili();
    static QString geriIkon();

    // The busy overlay shows its button only with the flag and a text.
    Q_INVOKABLE static bool loaderButonGorunur(bool butonGoster, const QString& butonYazi) {
        return butonGoster && !butonYazi.isEmpty();
    }
    // Search bar off: no radius and not modern gives a plain bar (0); else the radius, or 20.
    Q_INVOKABLE static double aramaCubuguYaricap(double yaricap, bool modern) {
        if (yaricap < 0 && !modern) return 0;
        return yaricap < 0 ? 20 : yaricap;
    }
    // The curved bar: the radius, else 20 in the modern look, else 0.
    Q_INVOKABLE static double ozelCubukYaricap(double yaricap, bool modern) {
        if (yaricap >= 0) return yaricap;
        return modern ? 20 : 0;
    }
    Q_INVOKABLE static double tolbarHeightKatsayi(bool sekmeVar) { return sekmeVar ? 56 * 1.4 : 56; }
    Q_INVOKABLE static double aramaCubuguYukseklik() { return 56; }

private:
    KitKarar() = default;
};
