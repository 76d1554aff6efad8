#include "frame/UCalcForm.h"

#include "frame/UNumberBox.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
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
    if (form.Touch)
        dock_->setSpacing(CalcFrame::TouchGap);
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
        setTabOrder(lastInput, button_);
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
    titleBar_ = MakeTitleBar(content, Form());
    titleLabel_ = MakeTitleLabel(titleBar_, decl.TitleName, decl.Title, decl.TitleFontPx);
    dock_->addWidget(titleBar_);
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
    auto* rows = new QFormLayout(box);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    rows->setHorizontalSpacing(CalcFrame::LabelGap);
    rows->setVerticalSpacing(CalcFrame::TouchGap);
    rows_.append(rows);
    for (const TFieldDecl& field : group.Fields) {
        auto* caption = new QLabel(field.Caption, box);
        caption->setObjectName(field.CaptionName);
        QFont font = caption->font();
        font.setPixelSize(CalcFrame::LabelFontPx);
        caption->setFont(font);
        // A caption longer than a phone is wide goes on over a second line.
        caption->setWordWrap(true);
        captions_.insert(field.CaptionName, caption);
        captionOrder_.append(caption);
        TNumberBox* made = MakeTouchField(caption, field.Name, field.Min, field.Max);
        fields_.insert(field.Name, made);
        fieldOrder_.append(made);
        rows->addRow(caption, made);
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
        button_ = MakeCalculateButton(content, Form());
        dock_->addWidget(button_, stretch);
    } else {
        buttonPanel_ = new QWidget(content);
        buttonPanel_->setObjectName(decl.ButtonPanelName);
        auto* panel = new QVBoxLayout(buttonPanel_);
        panel->setContentsMargins(0, 0, 0, 0);
        button_ = MakeCalculateButton(buttonPanel_, Form());
        panel->addWidget(button_);
        dock_->addWidget(buttonPanel_, stretch);
    }
    if (decl.ButtonHeight > 0 && !touch)
        button_->setFixedHeight(decl.ButtonHeight);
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
    scrollBox_->widget()->installEventFilter(this);
    FitRowsToWidth();
}

bool TCalcForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && scrollBox_ && watched == scrollBox_->widget())
        FitRowsToWidth();
    return TForm::eventFilter(watched, event);
}

void TCalcForm::FitRowsToWidth() {
    int widestCaption = 0;
    for (const QLabel* caption : std::as_const(captionOrder_))
        widestCaption =
            std::max(widestCaption, caption->fontMetrics().horizontalAdvance(caption->text()));
    int chrome = 0;
    if (!rows_.isEmpty()) {
        const QWidget* box = rows_.front()->parentWidget();
        const QMargins margins = box->contentsMargins() + rows_.front()->contentsMargins();
        chrome = margins.left() + margins.right() + 2 * CalcFrame::Margin;
    }
    // Beside its caption a field still holds the widest value; otherwise it goes under it.
    const bool wide = scrollBox_->widget()->width() >=
                      chrome + widestCaption + CalcFrame::LabelGap + CalcFrame::FieldWidth;
    if (rowsFitted_ && wide == wideRows_)
        return;
    rowsFitted_ = true;
    wideRows_ = wide;
    for (QFormLayout* rows : std::as_const(rows_))
        rows->setRowWrapPolicy(wide ? QFormLayout::DontWrapRows : QFormLayout::WrapAllRows);
    // Beside their fields, the captions of every box share one column.
    for (QLabel* caption : std::as_const(captionOrder_))
        caption->setMinimumWidth(wide ? widestCaption : 0);
}
