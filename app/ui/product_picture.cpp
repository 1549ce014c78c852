#include "ui/product_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>

namespace {

// The car's side outline from the front bumper over the roof to the tail,
// in picture pixels (the ground line at y 80).
constexpr std::array<QPointF, 11> kBody = {{{112, 74},
                                            {114, 62},
                                            {150, 56},
                                            {180, 42},
                                            {218, 40},
                                            {246, 54},
                                            {286, 56},
                                            {304, 60},
                                            {306, 72},
                                            {300, 76},
                                            {118, 77}}};
constexpr QPointF kWheels[2] = {{142, 76}, {270, 76}};
constexpr qreal kWheelRadius = 13;

// The wheel as an octagon, the way a polygon model has it.
QPolygonF Wheel(QPointF centre) {
    QPolygonF wheel;
    for (int k = 0; k < 8; ++k) {
        const qreal a = (k + 0.5) * 3.14159265358979 / 4;
        wheel << centre + QPointF(std::cos(a) * kWheelRadius, std::sin(a) * kWheelRadius);
    }
    return wheel;
}

void DrawCar(QPainter& p) {
    const QPolygonF body(QList<QPointF>(kBody.begin(), kBody.end()));
    p.setBrush(QColor(40, 120, 200, 90));
    p.setPen(QPen(QColor(150, 210, 255), 1.5));
    p.drawPolygon(body);
    // The mesh's edges: every outline point joined to the body's middle
    // line, a fan of triangles as a modeler shows them.
    p.setPen(QPen(QColor(150, 210, 255, 150), 1));
    const QPointF middle(210, 62);
    for (const QPointF& corner : kBody) p.drawLine(middle, corner);
    for (const QPointF& centre : kWheels) {
        const QPolygonF wheel = Wheel(centre);
        p.setBrush(QColor(20, 24, 32));
        p.setPen(QPen(QColor(230, 230, 230), 1.5));
        p.drawPolygon(wheel);
        p.setPen(QPen(QColor(230, 230, 230, 140), 1));
        for (const QPointF& corner : wheel) p.drawLine(centre, corner);
    }
}

}  // namespace

QPixmap qlm::ProductPicture(qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap picture(kProductPictureSize * ratio);
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kProductPictureSize.height());
    sky.setColorAt(0, QColor(12, 24, 48));
    sky.setColorAt(1, QColor(30, 60, 100));
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(kProductPictureSize)), sky);
    // The track: a ground line with its dashes running into the distance.
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.drawLine(QPointF(0, 89.5), QPointF(kProductPictureSize.width(), 89.5));
    p.setPen(QPen(QColor(240, 200, 60), 2));
    for (int x = 8; x < kProductPictureSize.width(); x += 36) p.drawLine(QPointF(x, 93), QPointF(x + 18, 93));
    DrawCar(p);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(30);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(12, 6, 200, 40), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Quillon"));
    return picture;
}
