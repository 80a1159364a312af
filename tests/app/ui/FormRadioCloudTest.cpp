// The main window with the real cloud client against a local cloud of its own.
#include "FormRadioFixture.h"
#include "LocalCloud.h"
#include "app/core/KeptCatalogue.h"
#include "app/core/StationTable.h"
#include "app/ui/StatusNotice.h"
#include "shared/core/MacAddress.h"
#include "shared/core/WindowCloudCumuloClients.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

namespace Tunewell::Testing {
namespace {

using Kind = RecordingDialogs::Kind;
using nlohmann::json;

class FormRadioCloudTest : public FormRadioFixture {
protected:
    void SetUp() override {
        FormRadioFixture::SetUp();
        Cloud.exportEmulatorHosts();
        Cloud.seed("ESTACOES", json::parse(Script->Tree["ESTACOES"].dump()));
        Cloud.seed("VERSOES", json::parse(Script->Tree["VERSOES"].dump()));
        Cloud.seed(std::string("CADASTRADO/") + kProfile,
                   json::parse(Script->Tree["CADASTRADO"][kProfile].dump()));
        Clients = std::make_shared<WindowCloudCumuloClients>();
    }

    // A first start keeps the profile's catalogue in Folder; then the cloud goes away.
    void KeepACatalogueThenStopTheCloud(const QTemporaryDir &Folder) {
        SetProfile(kProfile);
        Kept = std::make_shared<KeptCatalogue>(Folder.filePath(QStringLiteral("catalogue.kept")));
        Start();
        WaitForKept(1);
        Form.reset();
        Cloud.stop();
    }

    TunewellTesting::LocalCloud Cloud;
};

TEST_F(FormRadioCloudTest, WithoutProfileRecordsTheMachineOnlineThenOffline) {
    auto &form = Start();
    EXPECT_EQ(form.cdsRadios.RowCount(), 3);
    EXPECT_TRUE(Dialogs.Entries.empty());
    EXPECT_TRUE(Player->Played.isEmpty());
    const std::string adapter = getMacAddress();
    form.close();
    WaitForCloud();
    const json machines = Cloud.read("NAO_CADASTRADO");
    if (adapter.empty()) {
        EXPECT_TRUE(machines.is_null());
        return;
    }
    const json record = machines.at(adapter);
    EXPECT_EQ(record.at("Status"), "Offline");
    EXPECT_TRUE(record.contains("Hora_Entrada"));
    EXPECT_TRUE(record.contains("Hora_Saida"));
    EXPECT_TRUE(record.contains("Nome"));
}

TEST_F(FormRadioCloudTest, WithProfilePlaysClicksMarksAndClosesOffline) {
    SetProfile(kProfile);
    auto &form = Start();
    EXPECT_EQ(Player->Url, "http://127.0.0.1:1/two");
    EXPECT_EQ(form.LabelNome->text(), "Bravo");
    EXPECT_EQ(form.cdsRadios.DisplayText(RowOfSerie("12"), fpFavoritos), "1");
    EXPECT_EQ(Cloud.read(std::string("CADASTRADO/") + kProfile + "/STATUS/Status"), "Online");

    ClickCell(RowOfSerie("20"), 1);

    WaitForCloud();
    EXPECT_EQ(Cloud.read(std::string("CADASTRADO/") + kProfile + "/LAST"), json({{"Serie", "20"}}));
    form.Include1->trigger();
    WaitForCloud();
    EXPECT_EQ(Cloud.read(std::string("CADASTRADO/") + kProfile + "/FAVORITOS/20"), "1");
    form.cdsRadios.Locate("serie", "12");
    form.Exclude1->trigger();
    WaitForCloud();
    EXPECT_TRUE(Cloud.read(std::string("CADASTRADO/") + kProfile + "/FAVORITOS/12").is_null());

    form.close();

    WaitForCloud();
    const json status = Cloud.read(std::string("CADASTRADO/") + kProfile + "/STATUS");
    EXPECT_EQ(status.at("Status"), "Offline");
    EXPECT_TRUE(status.contains("Hora_Entrada"));
    EXPECT_TRUE(status.contains("Hora_Saida"));
    EXPECT_TRUE(Cloud.read("NAO_CADASTRADO").is_null());
    EXPECT_TRUE(Dialogs.Entries.empty());
}

TEST_F(FormRadioCloudTest, FavouritesOfARowWithoutSerieWriteNothing) {
    // A record missing "estilo" ends its row before "serie": the row shows an empty serie.
    Cloud.seed("ESTACOES/-Station04ddd",
               json{{"num", "4"}, {"url", "http://127.0.0.1:1/four"}, {"serie", "40"}});
    SetProfile(kProfile);
    auto &form = Start();
    ASSERT_TRUE(form.cdsRadios.Locate("num", "4"));
    ASSERT_EQ(form.cdsRadios.FieldText(fpSerie), "");
    const std::string favourites = std::string("CADASTRADO/") + kProfile + "/FAVORITOS";
    const json before = Cloud.read(favourites);

    form.Exclude1->trigger();

    WaitForCloud();
    EXPECT_EQ(Cloud.read(favourites), before);
    EXPECT_TRUE(form.memRTDB->toPlainText().startsWith(
        QString::fromStdString("Delete " + favourites + "/ failed: ")));
    form.Include1->trigger();
    WaitForCloud();
    EXPECT_EQ(Cloud.read(favourites), before);
    EXPECT_TRUE(
        form.memRTDB->toPlainText().contains(QString::fromStdString("Post " + favourites + " failed: ")));
}

// The start-up signs in with the identity service and then reads the database: nothing goes to
// the database before its first request (no request sent only to open a connection early), and
// the database gets one connection.
TEST_F(FormRadioCloudTest, StartUpSendsTheDatabaseNothingBeforeItsFirstRequest) {
    // The database client is made once the sign-in has answered, before any database request.
    class WatchingClients : public WindowCloudCumuloClients {
    public:
        WatchingClients(const TunewellTesting::LocalCloud &Cloud, std::uint64_t Before)
            : Cloud_(Cloud), Before_(Before) {}
        std::shared_ptr<Cumulo::IRealTimeDB>
        CreateRealTimeDB(const std::string &ProjectID,
                         std::shared_ptr<Cumulo::IFirebaseAuthentication> Auth) override {
            if (!Made) {
                // Time enough for a connection opened in the background during the sign-in.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                AtDatabaseClient = Cloud_.connectionsAccepted().database - Before_;
            }
            Made = true;
            return WindowCloudCumuloClients::CreateRealTimeDB(ProjectID, std::move(Auth));
        }
        bool Made = false;
        std::uint64_t AtDatabaseClient = 0;

    private:
        const TunewellTesting::LocalCloud &Cloud_;
        const std::uint64_t Before_;
    };
    const auto before = Cloud.connectionsAccepted();
    auto clients = std::make_shared<WatchingClients>(Cloud, before.database);
    Clients = clients;
    SetProfile(kProfile);
    auto &form = Start();
    EXPECT_EQ(form.cdsRadios.RowCount(), 3);
    ASSERT_TRUE(clients->Made);
    EXPECT_EQ(clients->AtDatabaseClient, 0u) << "the database was reached before its first request";
    const auto after = Cloud.connectionsAccepted();
    EXPECT_EQ(after.database - before.database, 1u);
    // The two sign-ins' (a POST goes on a connection of its own, so that it is never sent twice),
    // the question during the start and the last question's own.
    EXPECT_EQ(after.identity - before.identity, 2u + 1u + 1u);
}

TEST_F(FormRadioCloudTest, WrongServiceAccountIsNamedToTheUser) {
    struct Case {
        std::function<void(WindowCloudSettings &)> Spoil;
        QString Message;
    };
    const std::vector<Case> cases{
        {[](WindowCloudSettings &S) { S.Email = "nobody@tunewell.local"; }, "Email nao existe."},
        {[](WindowCloudSettings &S) { S.Password = "wrongpass"; }, "Senha invalida."},
    };
    for (const auto &c : cases) {
        Dialogs = RecordingDialogs{};
        Settings = WindowCloudSettings::FromBuild();
        c.Spoil(Settings);
        auto &form = Start();
        EXPECT_EQ(Dialogs.Texts(Kind::Message), std::vector<QString>{c.Message});
        EXPECT_EQ(form.cdsRadios.RowCount(), 0);
        Form.reset();
    }
}

TEST_F(FormRadioCloudTest, AnotherRefusedSignInIsNamedWithWhereAndWhy) {
    Settings.ApiKey = "AIzaNotTheProjectsKey000000000000000000";
    auto &form = Start();
    const auto errors = Dialogs.Texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QString::fromStdString(
        "The cloud at 127.0.0.1:" + std::to_string(Cloud.authPort()) + " refused the program's sign-in: ")))
        << errors[0].toStdString();
    EXPECT_EQ(form.cdsRadios.RowCount(), 0);
    EXPECT_TRUE(form.CloudNotice()->Line().isEmpty());
}

TEST_F(FormRadioCloudTest, MissingVersionReachesTheErrorReportNamingTheCloud) {
    Cloud.seed("VERSOES", nullptr);
    Start();
    const auto errors = Dialogs.Texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(
        QString::fromStdString("The cloud at 127.0.0.1:" + std::to_string(Cloud.databasePort()) +
                               " could not give VERSOES: not found.")))
        << errors[0].toStdString();
}

TEST_F(FormRadioCloudTest, AStoppedCloudShowsTheKeptCatalogueUntilItAnswersAgain) {
    const QTemporaryDir folder;
    KeepACatalogueThenStopTheCloud(folder);
    auto &form = Start();
    EXPECT_TRUE(Dialogs.Entries.empty());
    EXPECT_EQ(form.cdsRadios.RowCount(), 3);
    EXPECT_EQ(Player->Url, "http://127.0.0.1:1/two");
    EXPECT_EQ(form.cdsRadios.DisplayText(RowOfSerie("12"), fpFavoritos), "1");
    EXPECT_TRUE(form.CloudNotice()->Line().startsWith("Catalogue of "))
        << form.CloudNotice()->Line().toStdString();

    Cloud.start();
    Cloud.seed("ESTACOES/-Station04ddd", json{{"num", "4"},
                                              {"url", "http://127.0.0.1:1/four"},
                                              {"nome", "Delta"},
                                              {"estilo", "Folk"},
                                              {"localizacao", "IE"},
                                              {"qualidade", "96k"},
                                              {"favorito", "2"},
                                              {"serie", "40"}});
    RunAndWaitForStartUp([&] { form.About1->trigger(); });
    EXPECT_EQ(form.cdsRadios.RowCount(), 4);
    EXPECT_TRUE(form.CloudNotice()->Line().isEmpty());
    WaitForKept(1);
    EXPECT_EQ(Kept->Read().Copy.Rows.size(), 4u);
}

TEST_F(FormRadioCloudTest, AStoppedCloudWithNothingUsableKeptIsToldOnceAndSoon) {
    struct Case {
        const char *What;
        std::function<void(const QString &Path)> Spoil;
    };
    const std::vector<Case> cases{
        {"nothing kept", [](const QString &Path) { QFile::remove(Path); }},
        {"a foreign file",
         [](const QString &Path) {
             QFile file(Path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("[General]\nRegistrado=-Prof1\n");
         }},
    };
    const QTemporaryDir folder;
    KeepACatalogueThenStopTheCloud(folder);
    for (const auto &c : cases) {
        Dialogs = RecordingDialogs{};
        c.Spoil(Kept->FilePath());
        const auto begun = std::chrono::steady_clock::now();
        auto &form = Start();
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(60)) << c.What;
        const auto errors = Dialogs.Texts(Kind::Error);
        ASSERT_EQ(errors.size(), 1u) << c.What;
        EXPECT_TRUE(errors[0].startsWith(QString::fromStdString(
            "The cloud could not be reached at 127.0.0.1:" + std::to_string(Cloud.authPort()) + ": ")))
            << errors[0].toStdString();
        EXPECT_EQ(form.cdsRadios.RowCount(), 0) << c.What;
        EXPECT_TRUE(Player->Played.isEmpty()) << c.What;
        EXPECT_TRUE(form.close()) << c.What;
        WaitForCloud();
        Form.reset();
    }
}

} // namespace
} // namespace Tunewell::Testing
