#pragma once

#include "windows/DocumentWindow.h"

class QLabel;

// The user guide.
class UsingVarimoWindow : public DocumentWindow {
    Q_OBJECT
public:
    UsingVarimoWindow();
    void Event_Open();
    static QString guideText();

    QLabel* StaticText1;
};

// What Student's t-test is, with its formula.
class StudentWindow : public DocumentWindow {
    Q_OBJECT
public:
    StudentWindow();
    void Event_Open() {}

    QLabel* StaticText1;
    QLabel* ImageWell1;
    QLabel* StaticText2;
    QLabel* StaticText3;

private:
    void ImageWell1_Open();
};

// The splash picture with the program's name and version.
class AboutWindow : public DocumentWindow {
    Q_OBJECT
public:
    AboutWindow();
    void Event_Open();
};
