#pragma once

#include "app/frame/UForm.h"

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

    // Chooses the mode. An open window takes the new mode's texts at once, keeping its values;
    // a hidden one takes them when it is next shown.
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
};

extern TFrmVinoTurshiaCalc* FrmVinoTurshiaCalc;
