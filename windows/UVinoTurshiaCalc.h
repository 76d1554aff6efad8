#pragma once

#include "frame/UForm.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class TNumberBox;

// Sugar for wine or salt for a pickling brine: the solute that makes a desired percentage of
// the solution. The mode changes only the words on the screen.
class TFrmVinoTurshiaCalc : public TForm {
    Q_OBJECT
public:
    explicit TFrmVinoTurshiaCalc(QWidget* parent = nullptr);

    // 1 sugar for wine, 2 brine for pickles; 0 until the menu first chooses.
    int WhatCalc = 0;

    // Chooses the mode. An open window takes the new mode's texts at once; a hidden one takes
    // them when it is next shown. Whenever the texts change to the other mode, every field goes
    // back to 0, so that no figure of one mode shows under the other's captions; shown again
    // in the same mode, the window keeps what the user left in it.
    void SetMode(int whatCalc);

    QFrame* ToolBar1 = nullptr;
    QLabel* LTitle = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LVoda = nullptr;
    QLabel* LProcent = nullptr;
    TNumberBox* EdVoda = nullptr;
    TNumberBox* EdProcent = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* LKolichestvo = nullptr;
    TNumberBox* EdResultKol = nullptr;
    QPushButton* Button1 = nullptr;

public slots:
    void Button1Click();
    void FormShow();

private:
    void ApplyModeTexts();

    // The mode whose texts the window shows; 0 before it is first shown.
    int shownMode_ = 0;
};

extern TFrmVinoTurshiaCalc* FrmVinoTurshiaCalc;
