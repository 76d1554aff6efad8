#include "frame/UCalcForm.h"

#include "frame/UFingerScroll.h"
#include "frame/UNumberBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TInputRule TInputRule::Positive(const QString& message) {
    return {TTest::Positive, message};
}

TInputRule TInputRule::PositiveSingle(const QString& message) {
    return {TTest::PositiveSingle, message};
}

TInputRule TInputRule::Within(double low, double high, const QString& message) {
    return {TTest::Within, message, low, high};
}

TInputRule TInputRule::Below(double limit, const QString& message) {
    return {TTest::Below, message, 0, limit};
}

bool TInputRule::Passes(double value) const {
    // Each test is written so that NaN fails it.
    switch (Test) {
    case TTest::Positive:
        return value > 0;
    case TTest::PositiveSingle:
        // Rounding to nearest never turns a positive double negative, so one test covers both
        // the non-positive and the vanishing value.
        return static_cast<float>(value) > 0;
    case TTest::Within:
        return value >= Low && value <= High;
    case TTest::Below:
        return value < High;
    }
    return false;
}

TCalcForm::TCalcForm(const TCalcWindowDecl& decl, TFormFactor form, QWidget* parent)
    : TForm(decl.InstanceName, decl.Caption, decl.ClientSize, form, parent) {
    // A window shorter than its content scrolls.
    scrollBox_ = MakeScrollBox(this, decl.ScrollName, decl.ContentName);
    QWidget* content = scrollBox_->widget();
    dock_ = MakeDock(content);
    if (form.Touch) {
        dock_->setSpacing(CalcFrame::TouchGap);
        ScrollByFinger(scrollBox_);
    }
    BuildTitle(decl, content);
    for (qsizetype i = 0; i < qsizetype(decl.Groups.size()); ++i) {
        if (i == decl.ButtonAfterGroups)
            BuildButton(decl, content);
        dock_->addWidget(BuildGroup(decl, decl.Groups[size_t(i)], content));
    }
    if (decl.ButtonAfterGroups >= qsizetype(decl.Groups.size()))
        BuildButton(decl, content);
    if (form.Touch)
        FinishTouch();
    else
        FinishDesktop(decl);

    // Tab goes from the inputs to the button and on to the results, wherever the button lies.
    TNumberBox* lastInput = nullptr;
    for (const TCheckedField& checked : checks_)
        lastInput = checked.Field;
    if (lastInput)
        setTabOrder(lastInput, Button1);
    // The window opens ready for the first number.
    if (!checks_.empty())
        SetFirstInput(checks_.front().Field);
}

TNumberBox* TCalcForm::Field(const QString& name) const {
    return fields_.value(name);
}

QLabel* TCalcForm::Caption(const QString& name) const {
    return captions_.value(name);
}

QGroupBox* TCalcForm::Group(const QString& name) const {
    return groups_.value(name);
}

bool TCalcForm::InputsPass() const {
    for (const TCheckedField& checked : checks_) {
        for (const TInputRule& rule : checked.Rules) {
            if (!rule.Passes(checked.Field->Value()))
                return RejectInput(checked.Field, rule.Message);
        }
    }
    return true;
}

void TCalcForm::BuildTitle(const TCalcWindowDecl& decl, QWidget* content) {
    // In the handheld form the strip stays at the top, as a phone's app bar does, so that its
    // back arrow is in reach wherever the window has scrolled to.
    const bool touch = Form().Touch;
    ToolBar1 = MakeTitleBar(touch ? static_cast<QWidget*>(this) : content, Form().FillsScreen);
    titleLabel_ = MakeTitleLabel(ToolBar1, decl.TitleName, decl.Title, decl.TitleFontPx);
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout()); touch && outer)
        outer->insertWidget(0, ToolBar1);
    else
        dock_->addWidget(ToolBar1);
}

QGroupBox* TCalcForm::BuildGroup(const TCalcWindowDecl& decl, const TGroupDecl& group,
                                 QWidget* content) {
    QGroupBox* box = MakeGroupBox(content, group.Name, group.Caption, group.Height);
    groups_.insert(group.Name, box);
    if (Form().Touch)
        FlowForTouch(group, box);
    else
        PlaceOnDesktop(decl, group, box);
    for (const TFieldDecl& field : group.Fields) {
        TNumberBox* made = fields_.value(field.Name);
        if (field.Role == TFieldRole::ReadOnlyResult)
            MakeResultField(made);
        if (field.Role == TFieldRole::Input)
            checks_.push_back({made, field.Rules});
    }
    return box;
}

void TCalcForm::PlaceOnDesktop(const TCalcWindowDecl& decl, const TGroupDecl& group,
                               QGroupBox* box) {
    // Every caption first, then the fields, each at its place.
    for (const TFieldDecl& field : group.Fields) {
        QLabel* caption = MakeFieldLabel(box, field.CaptionName, field.Caption, field.CaptionPos,
                                         field.CaptionWidth);
        captions_.insert(field.CaptionName, caption);
        captionOrder_.append(caption);
    }
    for (const TFieldDecl& field : group.Fields) {
        TNumberBox* made = MakeNumberField(captions_.value(field.CaptionName), field.Name,
                                           field.FieldPos, field.Min, field.Max, decl.FieldWidth);
        fields_.insert(field.Name, made);
        fieldOrder_.append(made);
    }
}

void TCalcForm::FlowForTouch(const TGroupDecl& group, QGroupBox* box) {
    // The box is as tall as its rows.
    box->setMinimumHeight(0);
    box->setMaximumHeight(QWIDGETSIZE_MAX);
    for (const TFieldDecl& field : group.Fields) {
        auto* caption = new QLabel(field.Caption, box);
        caption->setObjectName(field.CaptionName);
        QFont font = caption->font();
        font.setPixelSize(CalcFrame::LabelFontPx);
        caption->setFont(font);
        // A caption longer than the screen is wide goes on over a second line.
        caption->setWordWrap(true);
        captions_.insert(field.CaptionName, caption);
        captionOrder_.append(caption);
        TNumberBox* made = MakeTouchField(caption, field.Name, field.Min, field.Max);
        fields_.insert(field.Name, made);
        fieldOrder_.append(made);
        touchRows_.push_back({box, caption, made});
    }
}

void TCalcForm::BuildButton(const TCalcWindowDecl& decl, QWidget* content) {
    const bool touch = Form().Touch;
    // In the handheld form the window flows from the top; what the screen has left lies below.
    const TSpareHeight spare = touch ? TSpareHeight::AfterButton : decl.Spare;
    if (spare == TSpareHeight::BeforeButton)
        dock_->addStretch(1);
    const int stretch = spare == TSpareHeight::ToButton ? 1 : 0;
    if (decl.ButtonPanelName.isEmpty()) {
        Button1 = MakeCalculateButton(content, Form());
        dock_->addWidget(Button1, stretch);
    } else {
        buttonPanel_ = new QWidget(content);
        buttonPanel_->setObjectName(decl.ButtonPanelName);
        auto* panel = new QVBoxLayout(buttonPanel_);
        panel->setContentsMargins(0, 0, 0, 0);
        Button1 = MakeCalculateButton(buttonPanel_, Form());
        panel->addWidget(Button1);
        dock_->addWidget(buttonPanel_, stretch);
    }
    if (decl.ButtonHeight > 0 && !touch)
        Button1->setFixedHeight(decl.ButtonHeight);
    if (spare == TSpareHeight::AfterButton && !touch)
        dock_->addStretch(1);
}

void TCalcForm::FinishDesktop(const TCalcWindowDecl& decl) {
    // Fields beside their captions share one column, right of the longest caption.
    if (!decl.FieldsUnderCaptions && !fieldOrder_.isEmpty())
        AlignFieldColumn(captionOrder_, fieldOrder_, fieldOrder_.front()->x());
    KeepContentWhole(scrollBox_);
}

void TCalcForm::FinishTouch() {
    dock_->addStretch(1);
    KeepContentWhole(scrollBox_);
    FitRowsToWidth();
}

void TCalcForm::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    if (Form().Touch)
        FitRowsToWidth();
}

void TCalcForm::CaptionsChanged() {
    if (Form().Touch)
        FitRowsToWidth();
}

void TCalcForm::FitRowsToWidth() {
    int widestCaption = 0;
    for (const QLabel* caption : std::as_const(captionOrder_))
        widestCaption =
            std::max(widestCaption, caption->fontMetrics().horizontalAdvance(caption->text()));
    // The room around a caption: the dock's margins, and a box's frame and padding, about as
    // wide again.
    const int chrome = 2 * (CalcFrame::Margin + CalcFrame::TouchTarget / 2);
    // Beside its caption a field still holds the widest value; otherwise it goes under it.
    const bool wide =
        width() >= chrome + widestCaption + CalcFrame::LabelGap + CalcFrame::FieldWidth;
    // Beside their fields, the captions of every box share one column.
    for (QLabel* caption : std::as_const(captionOrder_))
        caption->setMinimumWidth(wide ? widestCaption : 0);
    if (rowsFitted_ && wide == wideRows_)
        return;
    rowsFitted_ = true;
    wideRows_ = wide;
    QGroupBox* box = nullptr;
    QGridLayout* grid = nullptr;
    int row = 0;
    for (const TTouchRow& touchRow : touchRows_) {
        if (touchRow.Box != box) {
            box = touchRow.Box;
            delete box->layout();
            grid = new QGridLayout(box);
            grid->setHorizontalSpacing(CalcFrame::LabelGap);
            grid->setVerticalSpacing(CalcFrame::TouchGap);
            grid->setColumnStretch(1, 1);
            row = 0;
        }
        if (wide) {
            grid->addWidget(touchRow.Caption, row, 0);
            grid->addWidget(touchRow.Field, row++, 1);
        } else {
            grid->addWidget(touchRow.Caption, row++, 0, 1, 2);
            grid->addWidget(touchRow.Field, row++, 0, 1, 2);
        }
        // The dock gives the box the height of its new rows.
        box->updateGeometry();
    }
    dock_->invalidate();
}
