#pragma once

#include <QString>

class QWidget;

// The platform's standard error report: one box naming the failure, titled with the program's name.
class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    virtual void show(int number, const QString &description) = 0;
};

class QtErrorReport : public ErrorReport {
public:
    explicit QtErrorReport(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    void show(int number, const QString &description) override;

private:
    QWidget *m_parent;
};
