/*
 * Declares the two-batch window, whose pointers give other code direct access to the controls its
 * base class holds.
 */
#pragma once

#include "frame/UCalcForm.h"

// Two-blend: the strength and volume of two batches poured together.
class TFrmRakiaMix : public TCalcForm {
    Q_OBJECT
public:
    explicit TFrmRakiaMix(TFormFactor form, QWidget* parent = nullptr);

    // The pointers are null until the constructor body fills them. Label numbers don't follow the
    // fields: Label1 belongs to LI1, Label2 to Al2, Label3 to LI2.
    QLabel* Label5 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelAlkGrad = nullptr;
    QLabel* Label1 = nullptr;
    TNumberBox* AL1 = nullptr;
    TNumberBox* LI1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TNumberBox* Al2 = nullptr;
    TNumberBox* LI2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    TNumberBox* SUMAL = nullptr;
    TNumberBox* SUMLI = nullptr;

public slots:
    void Button1Click();
};

extern TFrmRakiaMix* FrmRakiaMix;
