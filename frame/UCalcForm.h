#pragma once

// A calculator window declared as data: its title, its group boxes and in each the captions
// with their numeric fields, and the Calculate button. TCalcForm builds the window from that
// declaration in the form it is given: on the desktop every control at the place the
// declaration gives it; in the handheld form the same controls laid out to the width of the
// screen, with targets a finger can hit. Calculate checks the inputs by the rules declared
// with them.

#include "frame/UCalcFrame.h"
#include "frame/UForm.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

class QVBoxLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class TNumberBox;

// What Calculate asks of an input before it computes. A value that fails moves the focus to its
// field and shows the rule's message.
struct TInputRule {
    enum class TTest { Positive, PositiveSingle, Within, Below };

    TTest Test;
    QString Message;
    double Low = 0;
    double High = 0;

    // Above 0; NaN fails.
    static TInputRule Positive(const QString& message);
    // Above 0 still when narrowed to the float that a routine takes: a value that vanishes there
    // would be divided by.
    static TInputRule PositiveSingle(const QString& message);
    // From low to high, both included; NaN fails.
    static TInputRule Within(double low, double high, const QString& message);
    // Below the limit.
    static TInputRule Below(double limit, const QString& message);

    bool Passes(double value) const;
};

enum class TFieldRole {
    Input,
    // A result the user may still type over; nothing reads it.
    Result,
    // A result that Tab reaches but no one can type into.
    ReadOnlyResult,
};

// A numeric field with its caption. The places are the desktop's, inside the group box.
struct TFieldDecl {
    QString Name;
    QString CaptionName;
    QString Caption;
    QPoint CaptionPos;
    // The least width of the caption; it never gets narrower than its text.
    int CaptionWidth = 0;
    QPoint FieldPos;
    double Min = 0;
    double Max = 100;
    TFieldRole Role = TFieldRole::Input;
    // Checked in this order, after the rules of the fields declared before it.
    std::vector<TInputRule> Rules;
};

struct TGroupDecl {
    QString Name;
    // May be empty.
    QString Caption;
    // On the desktop.
    int Height = 0;
    std::vector<TFieldDecl> Fields;
};

// Where the desktop window's height beyond its content goes.
enum class TSpareHeight {
    // The button grows into it.
    ToButton,
    // A gap below the button.
    AfterButton,
    // A gap above the button.
    BeforeButton,
};

struct TCalcWindowDecl {
    QString InstanceName;
    // The window's caption in the window system's title bar.
    QString Caption;
    QSize ClientSize;
    QString ScrollName;
    QString ContentName;
    QString TitleName;
    // Leading blanks indent every line of the title.
    QString Title;
    int TitleFontPx = CalcFrame::TitleFontPx;
    std::vector<TGroupDecl> Groups;
    // How many group boxes come before the button.
    qsizetype ButtonAfterGroups = 0;
    TSpareHeight Spare = TSpareHeight::ToButton;
    // The button's height on the desktop; 0 leaves it to the spare height.
    int ButtonHeight = 0;
    // The panel that holds the button, if it has one.
    QString ButtonPanelName;
    int FieldWidth = CalcFrame::FieldWidth;
    // Each field sits under its caption rather than beside it.
    bool FieldsUnderCaptions = false;
};

class TCalcForm : public TForm {
    Q_OBJECT
public:
    TCalcForm(const TCalcWindowDecl& decl, TFormFactor form, QWidget* parent = nullptr);

    // The title strip and the Calculate button, by the names every calculator window gives them.
    QFrame* ToolBar1 = nullptr;
    QPushButton* Button1 = nullptr;

    TNumberBox* Field(const QString& name) const;
    QLabel* Caption(const QString& name) const;
    QGroupBox* Group(const QString& name) const;
    // The panel named in the declaration, if any.
    QWidget* ButtonPanel() const { return buttonPanel_; }
    QScrollArea* ScrollBox() const { return scrollBox_; }
    QLabel* TitleLabel() const { return titleLabel_; }

protected:
    // Checks the inputs by their rules, in the declared order, and rejects the first that fails
    // (RejectInput): false, and nothing is to be computed.
    bool InputsPass() const;

    // After captions change their text: in the handheld form they may need another line, or
    // one less.
    void CaptionsChanged();

    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTitle(const TCalcWindowDecl& decl, QWidget* content);
    QGroupBox* BuildGroup(const TCalcWindowDecl& decl, const TGroupDecl& group, QWidget* content);
    void PlaceOnDesktop(const TCalcWindowDecl& decl, const TGroupDecl& group, QGroupBox* box);
    void FlowForTouch(const TGroupDecl& group, QGroupBox* box);
    void BuildButton(const TCalcWindowDecl& decl, QWidget* content);
    void FinishDesktop(const TCalcWindowDecl& decl);
    void FinishTouch();
    // The touch form puts captions beside their fields where the width allows, above them where
    // it does not.
    void FitRowsToWidth();

    struct TCheckedField {
        TNumberBox* Field;
        std::vector<TInputRule> Rules;
    };

    QScrollArea* scrollBox_ = nullptr;
    QVBoxLayout* dock_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QHash<QString, TNumberBox*> fields_;
    QHash<QString, QLabel*> captions_;
    QHash<QString, QGroupBox*> groups_;
    // In creation order.
    QList<QLabel*> captionOrder_;
    QList<TNumberBox*> fieldOrder_;
    std::vector<TCheckedField> checks_;
    struct TTouchRow {
        QGroupBox* Box;
        QLabel* Caption;
        TNumberBox* Field;
    };
    std::vector<TTouchRow> touchRows_;
    bool rowsFitted_ = false;
    bool wideRows_ = false;
};
