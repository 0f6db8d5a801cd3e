#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A real slapd on the loopback interface, serving a small directory from a
// temporary folder: the suffix o=internet with the company branch
// dc=velmaro,dc=it,o=internet and its people. Stopped when destroyed.
class TestDirectory {
  public:
    static inline const QString kPassword = QStringLiteral("segretiss");
    static inline const QString kDomain = QStringLiteral("velmaro");

    TestDirectory();
    ~TestDirectory();
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    int port() const { return m_port; }
    // A port on which nothing listens.
    static int freePort();

  private:
    void writeFiles();
    bool start();

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_slapd;
    int m_port = 0;
};
