// The install as a user meets it: `cmake --install` of this build into a
// temporary prefix, the desktop entries as a desktop reads them, and the
// installed kavora started the way its entry starts it and from a shell. A
// probe plugin reports from inside kavora what its satellite list shows,
// where it runs and which receiver library it loaded.
#include "meter/catalogue.h"
#include "platform/text_codec.h"
#include "tests/support/seams.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>

namespace {

const QString ProgramDir = QStringLiteral("lib/velmora-skylance");
const QString UserFolder = QStringLiteral(".local/share/velmora-skylance");

// A prefix that needs the Exec key's quoting: a space and the characters that
// stay special inside quotes. (CMake takes a backslash in an install path for
// a separator, so none can stand in a prefix.)
const QString PrefixName = QStringLiteral("pre fix \"$`%");

constexpr int ProgramTimeoutMs = 60000;

std::string bytesOf(const QString &path) { return QFile::encodeName(path).toStdString(); }

// The satellites that kavora lists when started in a folder, read here with
// the meter's own catalogue functions.
QStringList satellitesListedIn(const QString &folder)
{
    const std::string catalogue = zorv::transpondersDirOf(bytesOf(folder));
    QStringList names;
    for (const std::string &file : zorv::listCatalogue(catalogue))
        names << platform::decodeCatalogueText(zorv::ReadSatelliteName(catalogue + file));
    return names;
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The files of a folder by their names as bytes, with their bytes.
std::map<std::string, std::string> contentsOf(const std::string &folder)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    return files;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The raw value of a key in the [Desktop Entry] group.
QString desktopKey(const QString &entryFile, const QString &key)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inEntry = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

// A value of type string with its escapes undone.
QString unescapedString(const QString &value, QString &error)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\')) {
            text += value[i];
            continue;
        }
        const QChar next = ++i < value.size() ? value[i] : QChar();
        if (next == QLatin1Char('s'))
            text += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            text += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            text += QLatin1Char('\\');
        else
            error = QStringLiteral("a lone backslash in a string value");
    }
    return text;
}

// The program and arguments that an Exec value starts, read as a desktop
// reads it: the string escapes, then %% for a literal %,
// then the quoting. Our entries take no field codes: one is an error here.
QStringList execArguments(const QString &value, QString &error)
{
    const QString unescaped = unescapedString(value, error);
    QString line;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        if (unescaped[i] != QLatin1Char('%'))
            line += unescaped[i];
        else if (++i < unescaped.size() && unescaped[i] == QLatin1Char('%'))
            line += QLatin1Char('%');
        else
            error = QStringLiteral("a field code or a lone %");
    }
    const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    const QString escapedInQuotes = QStringLiteral("\"`$\\");
    QStringList arguments;
    QString argument;
    bool inArgument = false, quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < line.size() && escapedInQuotes.contains(line[i + 1]))
                argument += line[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                argument += c;
        } else if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments << argument;
            argument.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            quoted = inArgument = true;
        } else {
            if (reserved.contains(c))
                error = QStringLiteral("a reserved character outside quotes: ") + c;
            argument += c;
            inArgument = true;
        }
    }
    if (quoted)
        error = QStringLiteral("an unclosed quote");
    if (inArgument)
        arguments << argument;
    return arguments;
}

// What the probe saw inside a started program, and how the program ended.
struct Report {
    bool finished = false;
    int exitCode = -1;
    QString standardError;
    bool written = false;  // the probe ran: the program got as far as its windows
    QString cwd;
    QString receiver;
    QStringList items;
    QStringList problems;
};

class InstallTest : public ::testing::Test {
protected:
    // Qt cannot name a file whose name is not in the locale's encoding (a
    // code page 1251 name here), so the folder goes by its bytes.
    ~InstallTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(bytesOf(scratch_.path()), ignored);
    }

    void SetUp() override
    {
        ASSERT_TRUE(scratch_.isValid());
        scratch_.setAutoRemove(false);
        // As the programs see their folders: without links on the way.
        root_ = QDir(scratch_.path()).canonicalPath();
        prefix_ = path(PrefixName);
        home_ = path(QStringLiteral("home"));
        elsewhere_ = path(QStringLiteral("elsewhere"));
        for (const QString &folder : {home_, elsewhere_, path(QStringLiteral("runtime"))})
            ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(path(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString path(const QString &name) const { return root_ + QLatin1Char('/') + name; }
    QString userFolder() const { return home_ + QLatin1Char('/') + UserFolder; }
    QString entry(const QString &root, const QString &name) const
    {
        return root + QStringLiteral("/share/applications/") + name;
    }

    // cmake --install of this build into the prefix, staged under destDir
    // when one is given.
    ::testing::AssertionResult install(const QString &prefix, const QString &destDir = {})
    {
        QProcess cmake;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (destDir.isEmpty())
            environment.remove(QStringLiteral("DESTDIR"));
        else
            environment.insert(QStringLiteral("DESTDIR"), destDir);
        cmake.setProcessEnvironment(environment);
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.setWorkingDirectory(elsewhere_);
        cmake.start(QStringLiteral(VELMORA_CMAKE),
                    {QStringLiteral("--install"), QStringLiteral(VELMORA_BUILD_DIR), QStringLiteral("--prefix"), prefix});
        const bool finished = cmake.waitForFinished(ProgramTimeoutMs);
        const QString output = QString::fromLocal8Bit(cmake.readAll());
        if (!finished || cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
            return ::testing::AssertionFailure() << "cmake --install failed:\n" << output.toStdString();
        return ::testing::AssertionSuccess();
    }

    // What a desktop session gives a program it starts: a home of the
    // user's and no XDG folders set, so that every XDG folder falls in the
    // home; Qt's offscreen platform; and the probe.
    QProcessEnvironment desktopEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), home_);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(VELMORA_PROBE_PLUGINS));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("picklistprobe:Form1/ComboBox3"));
        return environment;
    }

    // Starts a program as a desktop does (no shell between), waits for it
    // to end and reads the probe's report.
    Report start(const QStringList &command, const QString &cwd,
                 QProcessEnvironment environment = QProcessEnvironment())
    {
        if (environment.isEmpty())
            environment = desktopEnvironment();
        const QString reportFile = path(QStringLiteral("report-%1.txt").arg(++starts_));
        environment.insert(QStringLiteral("VELMORA_PROBE_OUTPUT"), reportFile);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(cwd);
        program.start(command.value(0), command.mid(1));
        Report report;
        if (!program.waitForStarted(ProgramTimeoutMs)) {
            report.standardError = QStringLiteral("not started: ") + program.errorString();
            return report;
        }
        report.finished = program.waitForFinished(ProgramTimeoutMs);
        if (!report.finished) {
            program.kill();
            program.waitForFinished(ProgramTimeoutMs);
        }
        report.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        report.standardError = QString::fromLocal8Bit(program.readAllStandardError());
        QFile file(reportFile);
        report.written = file.open(QIODevice::ReadOnly);
        const QString lines = report.written ? QString::fromUtf8(file.readAll()) : QString();
        for (const QString &line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString key = line.section(QLatin1Char('\t'), 0, 0);
            const QString value = line.section(QLatin1Char('\t'), 1);
            if (key == QLatin1String("cwd"))
                report.cwd = value;
            else if (key == QLatin1String("receiver"))
                report.receiver = value;
            else if (key == QLatin1String("item"))
                report.items << value;
            else
                report.problems << line;
        }
        return report;
    }

    // The command of the installed kavora entry, checked as a desktop reads it.
    QStringList desktopCommand(const QString &root)
    {
        QString error;
        const QStringList command = execArguments(desktopKey(entry(root, QStringLiteral("kavora.desktop")),
                                                             QStringLiteral("Exec")), error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return command;
    }

    QString expectedReceiver(const QString &prefix) const
    {
        return STAND_IN_INSTALLED ? prefix + QLatin1Char('/') + ProgramDir + QStringLiteral("/libQZUSBAPI.so")
                                  : QString();
    }

    QTemporaryDir scratch_;
    QString root_, prefix_, home_, elsewhere_;
    int starts_ = 0;
};

#define EXPECT_RAN(report)                                                                                        \
    do {                                                                                                          \
        ASSERT_TRUE((report).finished) << "did not end within the bound " << (report).standardError.toStdString(); \
        EXPECT_EQ((report).exitCode, 0) << (report).standardError.toStdString();                                  \
        ASSERT_TRUE((report).written) << "the probe did not run: " << (report).standardError.toStdString();       \
        EXPECT_TRUE((report).problems.isEmpty()) << (report).problems.join(QLatin1Char('\n')).toStdString();      \
    } while (false)

TEST_F(InstallTest, PutsTheProgramsTheCatalogueAndTheEntriesUnderThePrefixAndNothingElse)
{
    ASSERT_TRUE(install(prefix_));

    QStringList expected{
        QStringLiteral("bin/kavora"),
        QStringLiteral("bin/orlo_client"),
        ProgramDir + QStringLiteral("/kavora"),
        ProgramDir + QStringLiteral("/kavora-desktop"),
        QStringLiteral("share/applications/kavora.desktop"),
        QStringLiteral("share/applications/orlo_client.desktop"),
    };
    if (STAND_IN_INSTALLED)
        expected << ProgramDir + QStringLiteral("/libQZUSBAPI.so");
    for (const QString &file : QDir(QStringLiteral(BUNDLED_CATALOGUE)).entryList(QDir::Files))
        expected << QStringLiteral("share/velmora-skylance/Transponders/") + file;
    expected.sort();
    EXPECT_EQ(filesUnder(prefix_), expected);

    for (const QString &program : {QStringLiteral("bin/kavora"), QStringLiteral("bin/orlo_client"),
                                   ProgramDir + QStringLiteral("/kavora-desktop")})
        EXPECT_TRUE(QFileInfo(prefix_ + QLatin1Char('/') + program).isExecutable()) << program.toStdString();
    // Relative, so that a staged or moved install keeps it.
    EXPECT_EQ(std::filesystem::read_symlink(bytesOf(prefix_ + QStringLiteral("/bin/kavora"))).string(),
              "../lib/velmora-skylance/kavora");
}

TEST_F(InstallTest, DesktopEntriesNameTheInstalledProgramsAndValidate)
{
    ASSERT_TRUE(install(prefix_));
    const struct {
        QString entry, program, windowClass;
    } entries[] = {
        {QStringLiteral("kavora.desktop"), ProgramDir + QStringLiteral("/kavora-desktop"),
         QStringLiteral("Velmora Skylance")},
        {QStringLiteral("orlo_client.desktop"), QStringLiteral("bin/orlo_client"), QStringLiteral("Orlo Client")},
    };
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    for (const auto &[name, program, windowClass] : entries) {
        SCOPED_TRACE(name.toStdString());
        const QString file = entry(prefix_, name);
        const QString installed = prefix_ + QLatin1Char('/') + program;
        QString error;
        EXPECT_EQ(execArguments(desktopKey(file, QStringLiteral("Exec")), error), QStringList{installed});
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(unescapedString(desktopKey(file, QStringLiteral("TryExec")), error), installed);
        EXPECT_EQ(desktopKey(file, QStringLiteral("StartupWMClass")), windowClass);

        if (validator.isEmpty())
            continue;
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {file});
        ASSERT_TRUE(validate.waitForFinished(ProgramTimeoutMs));
        const QString output = QString::fromLocal8Bit(validate.readAll());
        EXPECT_EQ(validate.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
    }
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate (package desktop-file-utils) is not installed; the entries were not validated";
}

TEST_F(InstallTest, DesktopStartRunsInTheUsersFolderWithTheCatalogueCopiedOnceAndKeepsTheUsersFiles)
{
    ASSERT_TRUE(install(prefix_));
    // A catalogue file named and written in code page 1251, as from a
    // Windows archive: "Спутник.ini", satellite "Спутник".
    const std::string installedCatalogue = bytesOf(prefix_ + QStringLiteral("/share/velmora-skylance/Transponders/"));
    std::ofstream(installedCatalogue + "\xd1\xef\xf3\xf2\xed\xe8\xea.ini", std::ios::binary)
        << "[SATTYPE]\r\n1=0100\r\n2=\xd1\xef\xf3\xf2\xed\xe8\xea\r\n";
    const QStringList bundled = satellitesListedIn(prefix_ + QStringLiteral("/share/velmora-skylance"));
    ASSERT_EQ(bundled.size(), QDir(QStringLiteral(BUNDLED_CATALOGUE)).entryList(QDir::Files).size() + 1);
    ASSERT_TRUE(bundled.contains(QStringLiteral("Спутник")));

    const QStringList command = desktopCommand(prefix_);
    const Report first = start(command, elsewhere_);
    EXPECT_RAN(first);
    EXPECT_EQ(first.cwd, userFolder());
    EXPECT_EQ(first.items, bundled);
    EXPECT_EQ(first.receiver, expectedReceiver(prefix_));
    // A whole copy, names and contents to the byte, and nothing else in the folder.
    const QString catalogue = userFolder() + QStringLiteral("/Transponders/");
    EXPECT_EQ(contentsOf(bytesOf(catalogue)), contentsOf(installedCatalogue));
    EXPECT_EQ(QDir(userFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Transponders")});
    EXPECT_TRUE(filesUnder(elsewhere_).isEmpty());

    // The user's own satellite, and a bundled one renamed: both stay.
    ASSERT_TRUE(writeFile(catalogue + QStringLiteral("4800.ini"),
                          "[SATTYPE]\r\n1=4800\r\n2=My Own Sat\r\n\r\n[DVB]\r\n0=1\r\n1=12000,H,27500,34,DVB-S\r\n"));
    ASSERT_TRUE(writeFile(catalogue + QStringLiteral("0090.ini"), "[SATTYPE]\r\n1=0090\r\n2=Renamed 9E\r\n"));
    const QStringList own = satellitesListedIn(userFolder());
    ASSERT_TRUE(own.contains(QStringLiteral("My Own Sat")) && own.contains(QStringLiteral("Renamed 9E")));

    const Report second = start(command, elsewhere_);
    EXPECT_RAN(second);
    EXPECT_EQ(second.items, own);
}

TEST_F(InstallTest, DesktopStartFolderIsUnderTheXdgDataHomeWhenThatIsAbsolute)
{
    ASSERT_TRUE(install(prefix_));
    const QString absolute = path(QStringLiteral("data home"));
    const struct {
        bool set;
        QString xdgDataHome;
        QString folder;
    } cases[] = {
        {false, {}, userFolder()},
        {true, {}, userFolder()},
        {true, QStringLiteral("relative/data"), userFolder()},  // not absolute: ignored
        {true, absolute, absolute + QStringLiteral("/velmora-skylance")},
    };
    const QString bundled = QFileInfo(QStringLiteral(BUNDLED_CATALOGUE)).path();
    for (const auto &[set, xdgDataHome, folder] : cases) {
        SCOPED_TRACE(set ? "XDG_DATA_HOME=" + xdgDataHome.toStdString() : "XDG_DATA_HOME unset");
        QDir(home_ + QStringLiteral("/.local")).removeRecursively();
        QProcessEnvironment environment = desktopEnvironment();
        if (set)
            environment.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome);
        const Report report = start(desktopCommand(prefix_), elsewhere_, environment);
        EXPECT_RAN(report);
        EXPECT_EQ(report.cwd, folder);
        EXPECT_EQ(report.items, satellitesListedIn(bundled));
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere_ + QStringLiteral("/relative")));
}

// A start that cannot make its folder or its catalogue says why and starts
// nothing; a copy that failed or was cut short leaves no catalogue behind
// that a later start would take for the user's, so the next start makes it
// whole.
TEST_F(InstallTest, DesktopStartThatCannotMakeItsFolderOrCatalogueStopsWithAMessage)
{
    ASSERT_TRUE(install(prefix_));
    const QString fakes = path(QStringLiteral("fakes"));
    ASSERT_TRUE(QDir().mkpath(fakes));
    // A cp that copies one file of the catalogue, then fails or is killed
    // with the launcher that runs it.
    ASSERT_TRUE(writeFile(fakes + QStringLiteral("/cp-fails"),
                          "#!/bin/sh\neval last=\\${$#}\nmkdir -p \"$last\" && : >\"$last/0090.ini\"\nexit 1\n"));
    ASSERT_TRUE(writeFile(fakes + QStringLiteral("/cp-killed"),
                          "#!/bin/sh\neval last=\\${$#}\nmkdir -p \"$last\" && : >\"$last/0090.ini\"\n"
                          "kill -9 $PPID\nexit 1\n"));
    for (const QString &name : {QStringLiteral("cp-fails"), QStringLiteral("cp-killed")})
        QFile::setPermissions(fakes + QLatin1Char('/') + name, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString bundledCopy = prefix_ + QStringLiteral("/share/velmora-skylance/Transponders");
    const QString bundled = QFileInfo(QStringLiteral(BUNDLED_CATALOGUE)).path();

    enum class Fault { FolderInTheWay, NoBundledCatalogue, CopyFails, CopyKilled };
    const struct {
        Fault fault;
        QString message;  // on standard error
    } cases[] = {
        {Fault::FolderInTheWay, QStringLiteral("kavora-desktop: cannot create the folder ") + userFolder()},
        {Fault::NoBundledCatalogue, QStringLiteral("kavora-desktop: the bundled catalogue ")},
        {Fault::CopyFails, QStringLiteral("kavora-desktop: cannot copy the bundled catalogue into ") + userFolder()},
        {Fault::CopyKilled, {}},
    };
    for (const auto &[fault, message] : cases) {
        SCOPED_TRACE(static_cast<int>(fault));
        QDir(home_ + QStringLiteral("/.local")).removeRecursively();
        QFile::remove(home_ + QStringLiteral("/.local"));
        QProcessEnvironment environment = desktopEnvironment();
        switch (fault) {
        case Fault::FolderInTheWay:
            ASSERT_TRUE(writeFile(home_ + QStringLiteral("/.local"), "a file where a folder should be"));
            break;
        case Fault::NoBundledCatalogue:
            ASSERT_TRUE(QDir().rename(bundledCopy, bundledCopy + QStringLiteral(".away")));
            break;
        case Fault::CopyFails:
        case Fault::CopyKilled:
            QFile::remove(fakes + QStringLiteral("/cp"));
            ASSERT_TRUE(QFile::link(fakes + (fault == Fault::CopyFails ? QStringLiteral("/cp-fails")
                                                                       : QStringLiteral("/cp-killed")),
                                    fakes + QStringLiteral("/cp")));
            environment.insert(QStringLiteral("PATH"), fakes + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
            break;
        }

        const Report failed = start(desktopCommand(prefix_), elsewhere_, environment);
        ASSERT_TRUE(failed.finished);
        EXPECT_NE(failed.exitCode, 0);
        EXPECT_FALSE(failed.written) << "kavora started";
        EXPECT_TRUE(failed.standardError.contains(message)) << failed.standardError.toStdString();
        EXPECT_FALSE(QFileInfo::exists(userFolder() + QStringLiteral("/Transponders")));

        if (fault == Fault::NoBundledCatalogue) {
            ASSERT_TRUE(QDir().rename(bundledCopy + QStringLiteral(".away"), bundledCopy));
        }
        if (fault == Fault::FolderInTheWay)
            continue;
        const Report next = start(desktopCommand(prefix_), elsewhere_);
        EXPECT_RAN(next);
        EXPECT_EQ(next.items, satellitesListedIn(bundled));
    }
}

TEST_F(InstallTest, ShellStartReadsTheCatalogueOfItsCurrentFolder)
{
    ASSERT_TRUE(install(prefix_));
    const QString folder = path(QStringLiteral("my dish"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Transponders")));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/Transponders/0130.ini"), "[SATTYPE]\r\n1=0130\r\n2=Shell Sat\r\n"));

    const Report report = start({prefix_ + QStringLiteral("/bin/kavora")}, folder);
    EXPECT_RAN(report);
    EXPECT_EQ(report.cwd, folder);
    EXPECT_EQ(report.items, QStringList{QStringLiteral("Shell Sat")});
    // Through the link in bin, from the folder of the real program.
    EXPECT_EQ(report.receiver, expectedReceiver(prefix_));
    EXPECT_FALSE(QFileInfo::exists(userFolder()));
}

// A staged install (DESTDIR) names its final prefix in the entries, and its
// programs find their own files from where they are, so the staged tree runs.
TEST_F(InstallTest, StagedInstallNamesTheFinalPrefixAndRunsWhereItStands)
{
    const QString stage = path(QStringLiteral("stage"));
    const QString finalPrefix = QStringLiteral("/opt/velmora skylance");
    ASSERT_TRUE(install(finalPrefix, stage));
    const QString staged = stage + finalPrefix;

    const QStringList command = desktopCommand(staged);
    EXPECT_EQ(command, QStringList{finalPrefix + QLatin1Char('/') + ProgramDir + QStringLiteral("/kavora-desktop")});
    EXPECT_EQ(std::filesystem::read_symlink(bytesOf(staged + QStringLiteral("/bin/kavora"))).string(),
              "../lib/velmora-skylance/kavora");

    const Report report = start({staged + QLatin1Char('/') + ProgramDir + QStringLiteral("/kavora-desktop")}, elsewhere_);
    EXPECT_RAN(report);
    EXPECT_EQ(report.cwd, userFolder());
    EXPECT_EQ(report.items, satellitesListedIn(QFileInfo(QStringLiteral(BUNDLED_CATALOGUE)).path()));
    EXPECT_EQ(report.receiver, expectedReceiver(staged));
}

}  // namespace
