/*
 * Draws a polyline through points in value coordinates and lets the left mouse button drag them. A
 * press picks a point, each move is converted back to values and handed to MovePoint, and a
 * release ends the drag. Clamped keeps a point inside the ranges and between its neighbours, so
 * the x order set up by SetPoints lasts and an index keeps meaning the same point during a drag.
 */
#include "dravel_ui/curve_edit.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kMargin = 4.0;

// An empty range counts as 1 wide, so ToPixel never divides by zero.
double Span(double lo, double hi) { return hi > lo ? hi - lo : 1.0; }
}  // namespace

CCurveEdit::CCurveEdit(QWidget* parent) : QWidget(parent) { setMinimumSize(40, 30); }

CCurveEdit::~CCurveEdit() = default;

void CCurveEdit::SetRange(double xMin, double xMax, double yMin, double yMax) {
    xMin_ = std::min(xMin, xMax);
    xMax_ = std::max(xMin, xMax);
    yMin_ = std::min(yMin, yMax);
    yMax_ = std::max(yMin, yMax);
    for (int i = 0; i < int(points_.size()); ++i) points_[size_t(i)] = Clamped(i, points_[size_t(i)]);
    update();
}

void CCurveEdit::SetPoints(const std::vector<QPointF>& points) {
    points_ = points;
    // Points with equal x keep the caller's order, so a vertical step is drawn as given. Indices
    // passed to MovePoint and onChange_ refer to this sorted order.
    std::stable_sort(points_.begin(), points_.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    for (int i = 0; i < int(points_.size()); ++i) points_[size_t(i)] = Clamped(i, points_[size_t(i)]);
    // The new list may have no point at the old index, so a drag in progress ends here.
    dragged_ = -1;
    update();
}

QPointF CCurveEdit::Clamped(int index, QPointF value) const {
    double lo = xMin_, hi = xMax_;
    if (index > 0) lo = std::max(lo, points_[size_t(index - 1)].x());
    if (index + 1 < int(points_.size())) hi = std::min(hi, points_[size_t(index + 1)].x());
    // Happens when the range moves past the points: with x at 0 and 1 and a new range of 5..10,
    // point 0 gets lo 5 and hi 1. Raising hi to 5 puts both points at 5 and meets clamp's need for
    // lo <= hi.
    if (hi < lo) hi = lo;
    const double x = std::isnan(value.x()) ? lo : std::clamp(value.x(), lo, hi);
    const double y = std::isnan(value.y()) ? yMin_ : std::clamp(value.y(), yMin_, yMax_);
    return {x, y};
}

bool CCurveEdit::MovePoint(int index, double x, double y) {
    if (index < 0 || index >= int(points_.size())) return false;
    const QPointF moved = Clamped(index, {x, y});
    points_[size_t(index)] = moved;
    update();
    // Runs after the point is stored and receives the clamped values, even when clamping left the
    // point where it was.
    if (onChange_) onChange_(index, moved.x(), moved.y());
    return true;
}

// With an x range of 0..10 and a width of 108, w is 100 and x = 5 lands on pixel 4 + 0.5 * 100 =
// 54. The y term is flipped because pixel rows grow downward.
QPointF CCurveEdit::ToPixel(QPointF value) const {
    const double w = std::max(1.0, width() - 2 * kMargin), h = std::max(1.0, height() - 2 * kMargin);
    return {kMargin + (value.x() - xMin_) / Span(xMin_, xMax_) * w,
            kMargin + (1.0 - (value.y() - yMin_) / Span(yMin_, yMax_)) * h};
}

QPointF CCurveEdit::FromPixel(QPointF pixel) const {
    const double w = std::max(1.0, width() - 2 * kMargin), h = std::max(1.0, height() - 2 * kMargin);
    return {xMin_ + (pixel.x() - kMargin) / w * Span(xMin_, xMax_),
            yMin_ + (1.0 - (pixel.y() - kMargin) / h) * Span(yMin_, yMax_)};
}

int CCurveEdit::PointAt(QPointF pixel) const {
    int best = -1;
    double bestDistance = kPickRadius * kPickRadius;
    for (int i = 0; i < int(points_.size()); ++i) {
        const QPointF d = ToPixel(points_[size_t(i)]) - pixel;
        const double distance = d.x() * d.x() + d.y() * d.y();
        // Distances stay squared to match the squared radius. On a tie the later point wins, which
        // is also the one painted on top.
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void CCurveEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().text().color(), 1.0));
    for (size_t i = 1; i < points_.size(); ++i) painter.drawLine(ToPixel(points_[i - 1]), ToPixel(points_[i]));
    for (size_t i = 0; i < points_.size(); ++i) {
        painter.setBrush(int(i) == dragged_ ? palette().highlight() : palette().button());
        painter.drawEllipse(ToPixel(points_[i]), 3.0, 3.0);
    }
}

void CCurveEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragged_ = PointAt(event->position());
    update();
}

void CCurveEdit::mouseMoveEvent(QMouseEvent* event) {
    if (dragged_ < 0 || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    const QPointF value = FromPixel(event->position());
    MovePoint(dragged_, value.x(), value.y());
}

void CCurveEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragged_ >= 0) {
        dragged_ = -1;
        update();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
