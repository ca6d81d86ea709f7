#pragma once

#include <QImage>
#include <QWidget>

class FileListBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Files window "Файлы": the list of designs in the design folder, the name
// box, and the buttons that hand loading, deleting and saving to the main
// window's procedures. It keeps nothing of its own beyond its controls.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    Form2();

    void Form_Load();

    FileListBox *file1() const { return m_file1; }
    QLineEdit *text1() const { return m_text1; }
    QPushButton *command3() const { return m_command3; }
    QPushButton *command4() const { return m_command4; }
    QPushButton *command5() const { return m_command5; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Command3_Click(); // "Сохранить": the main window's save
    void Command4_Click(); // "Загрузить": the main window's clear, then its load
    void Command5_Click(); // "Удалить": the main window's delete
    void File1_DblClick(); // loads as "Загрузить" does

    QImage m_background;
    QLabel *m_label5 = nullptr;
    FileListBox *m_file1 = nullptr;
    QPushButton *m_command4 = nullptr;
    QPushButton *m_command5 = nullptr;
    QPushButton *m_command3 = nullptr;
    QLineEdit *m_text1 = nullptr;
    bool m_focusSet = false;
};
