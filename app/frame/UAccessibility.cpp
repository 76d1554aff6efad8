#include "app/frame/UAccessibility.h"

#include "app/frame/UNumberBox.h"

#include <QLabel>
#include <QRect>

#include <limits>

namespace {

// Any label on a field's row captions it before any label above it.
constexpr int AbovePenalty = 1 << 20;

// How far the label is from the field it would caption; -1 when it cannot caption it.
int CaptionDistance(const QRect& label, const QRect& field) {
    const int middle = label.center().y();
    if (label.right() < field.left() && middle >= field.top() && middle <= field.bottom())
        return field.left() - label.right();
    const bool overlapsColumn = label.left() <= field.right() && label.right() >= field.left();
    if (label.bottom() < field.top() && overlapsColumn)
        return AbovePenalty + field.top() - label.bottom();
    return -1;
}

} // namespace

void NameFieldsAfterLabels(QWidget* window) {
    for (TNumberBox* field : window->findChildren<TNumberBox*>()) {
        QWidget* box = field->parentWidget();
        if (box == nullptr)
            continue;
        QLabel* caption = nullptr;
        int best = std::numeric_limits<int>::max();
        for (QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // A label captions one field only.
            if (label->buddy() != nullptr)
                continue;
            const int distance = CaptionDistance(label->geometry(), field->geometry());
            if (distance >= 0 && distance < best) {
                best = distance;
                caption = label;
            }
        }
        if (caption != nullptr)
            caption->setBuddy(field);
    }
}
