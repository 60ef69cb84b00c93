// A meter started as a user starts it: in a folder of its own as the
// current directory, with a catalogue written by the test and the chosen
// receiver build. Its tear-down ends that run of the program: the windows
// go and the unit's state is as at start (the test main puts the seams
// back after it), so each case meets a fresh meter in one process too. A
// fixture that tears down more calls MeterTest::TearDown last.
#pragma once

#include "meter/Unit2.h"
#include "meter/Unit3.h"
#include "meter/Unit4.h"
#include "meter/Unit5.h"
#include "meter/Unit6.h"
#include "meter/Unit7.h"
#include "meter/kavora_app.h"
#include "meter/zorv.h"
#include "meter/zorv_state.h"
#include "platform/wave_comp.h"
#include "tests/support/gui.h"
#include "tests/support/receivers.h"
#include "tests/support/seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

class MeterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Form1, nullptr) << "the case before left its windows: its fixture's TearDown skipped MeterTest's";
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("Transponders")));
    }

    // A catalogue file of CR LF lines.
    void writeCatalogue(const QString &name, std::initializer_list<const char *> lines)
    {
        std::string bytes;
        for (const char *line : lines)
            bytes += std::string(line) + "\r\n";
        writeCatalogueBytes(name, bytes);
    }

    void writeCatalogueBytes(const QString &name, const std::string &bytes)
    {
        writeCatalogueBytesNamed(QFile::encodeName(name).toStdString(), bytes);
    }

    // The same, the file named by the bytes of its name.
    void writeCatalogueBytesNamed(const std::string &name, const std::string &bytes)
    {
        std::FILE *file = std::fopen(("Transponders/" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }

    // Starts the program block with the receiver build chosen, then
    // forgets what the start recorded when asked to.
    void start(const std::string &receiver = "recording")
    {
        testsupport::useReceiver(receiver);
        kavora::createWindows();
        Form1->show();
    }

    void TearDown() override { endProgram(); }

    // What the end of the program and a new start leave behind: no window,
    // the unit's state and the meter's own seams as at start.
    static void endProgram()
    {
        kavora::destroyWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        zorv::resetState();
        setPublishingPortForTests(80);
        platform::TLMDWaveComp::setPlayHook(nullptr);
        platform::TLMDWaveComp::setSampleSinkForTests(nullptr);
    }

    static std::vector<std::string> calls() { return testsupport::Recording::calls(); }

    QTemporaryDir folder;
};
