#pragma once

#include "frame/UCalcForm.h"

// Alcoholmeter temperature correction: a reading taken at 10 to 44 °C corrected from the table.
class TFrmRakiaSpirtomer : public TCalcForm {
    Q_OBJECT
public:
    explicit TFrmRakiaSpirtomer(TFormFactor form, QWidget* parent = nullptr);

    QLabel* Label5 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelAlkGrad = nullptr;
    QLabel* Label1 = nullptr;
    TNumberBox* AL = nullptr;
    TNumberBox* TE = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TNumberBox* KOEF = nullptr;
    TNumberBox* ALKKOR = nullptr;

public slots:
    void Button1Click();
};

extern TFrmRakiaSpirtomer* FrmRakiaSpirtomer;
