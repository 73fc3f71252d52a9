#include "serveraddress.h"
#include "servicefixture.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Ending = ChatTestServer::Ending;
using KeyState = AIConnectionSettings::KeyState;

namespace {

const QStringList serverModels{u"llama3.1:8b"_s, u"qwen2.5-coder"_s};

// The service of a fixture, switched to the fixture's server speaking as an OpenAI-compatible
// one that wants `key`. No secret service runs in these tests: keys live for the session.
struct OwnServer
{
    explicit OwnServer(FixtureOptions options = {})
        : f(options)
        , connection(&f.settings, u"varnholt-test"_s)
    {
        f.server.speakOpenAI("sk-test", serverModels);
        f.service.setConnectionSettings(&connection);
        connection.setKind(AIConnectionSettings::Kind::OpenAICompatible);
        connection.setServerBaseURL(f.server.baseUrl() + u"/v1/"_s);
        connection.setServerModel(serverModels.first());
    }
    void setKey(const QString &key)
    {
        connection.setApiKey(key);
        QTRY_VERIFY(connection.isApiKeyReady());
    }
    [[nodiscard]] QString ask(bool streaming = false)
    {
        return await(streaming ? f.service.sendMessageStreaming(u"q"_s, {}, AIAssistantMode::FreeChat, {})
                               : f.service.sendMessage(u"q"_s, {}, AIAssistantMode::FreeChat, {}))
            .text;
    }

    Fixture f;
    AIConnectionSettings connection;
};

// The models the service's request gives, or "failed: " and the message.
QString listModels(AIService &service)
{
    AIModelListRequest *request = service.listModels();
    QString outcome;
    QObject::connect(request, &AIModelListRequest::finished,
                     [&](const QStringList &models) { outcome = models.join(u','); });
    QObject::connect(request, &AIModelListRequest::failed,
                     [&](const QString &message) { outcome = "failed: "_L1 + message; });
    QSignalSpy done(request, &QObject::destroyed);
    [&] { QVERIFY(done.wait(10000)); }();
    return outcome;
}

} // namespace

// The user's own OpenAI-compatible server, end to end against one on 127.0.0.1.
class TestAIOwnServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Whatever the desktop runs, these tests never reach a secret service.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/varnholt-test-bus");
    }

    void exchange()
    {
        OwnServer own;
        QCOMPARE(own.ask(), u"API error: Incorrect API key provided"_s);
        own.setKey(u"  sk-test\n"_s);
        QCOMPARE(listModels(own.f.service), serverModels.join(u','));

        own.f.server.setReply({200, {{messageBody(u"Hello"_s), 0}}, Ending::Complete, {}});
        QCOMPARE(own.ask(), u"ok:Hello"_s);
        own.f.server.setReply({200,
                               {{delta("Hel") + "\n", 20}, {delta("lo") + "\n\ndata: [DONE]\n", 20}},
                               Ending::Complete,
                               {}});
        QCOMPARE(own.ask(true), u"ok:Hello"_s);

        const QList<ChatTestServer::Request> requests = own.f.server.requests();
        QCOMPARE(requests.size(), 4);
        QCOMPARE(requests.at(1).target, "GET /v1/models");
        QCOMPARE(requests.at(1).headers.value("authorization"), "Bearer sk-test");
        for (const ChatTestServer::Request &request : requests.sliced(2)) {
            QCOMPARE(request.target, "POST /v1/chat/completions");
            QCOMPARE(request.headers.value("authorization"), "Bearer sk-test");
            QVERIFY(!request.headers.contains("x-app-signature") && !request.headers.contains("x-timestamp"));
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            QCOMPARE(body.value("model"_L1).toString(), serverModels.first());
            QCOMPARE(body.value("messages"_L1).toArray().size(), 2);
        }
        QCOMPARE(QJsonDocument::fromJson(requests.at(3).body).object().value("stream"_L1), QJsonValue(true));
    }

    // What the server refuses, in the shapes it refuses it, and what goes wrong on the way.
    void failures()
    {
        OwnServer own;
        own.setKey(u"sk-wrong"_s);
        // A numeric code: the message still shows; a stream is judged at its headers.
        QCOMPARE(own.ask(), u"API error: Incorrect API key provided"_s);
        QCOMPARE(own.ask(true), u"API error: HTTP 401"_s);
        own.setKey(u"sk-test"_s);
        own.connection.setServerModel(u"gpt-9"_s);
        QCOMPARE(own.ask(), u"API error: model 'gpt-9' not found"_s);
        own.connection.setServerModel(serverModels.last());

        own.f.server.setReply({200, {{delta("a") + "\n", 10}}, Ending::Stall, {}});
        QCOMPARE(own.ask(true), u"Network error: The request timed out."_s);

        // The key and the conversation go nowhere the user did not name.
        ChatTestServer elsewhere(AIServiceConfig().signingKey);
        own.f.server.setReply(
            {307, {}, Ending::Complete, elsewhere.baseUrl().toUtf8() + "/v1/chat/completions"});
        QCOMPARE(own.ask(), u"API error: HTTP 307"_s);
        QCOMPARE(own.ask(true), u"API error: HTTP 307"_s);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    // A key belongs to its server: another address gets none, and coming back finds it again.
    void keyFollowsTheServer()
    {
        OwnServer own;
        own.setKey(u"sk-test"_s);
        QCOMPARE(own.connection.apiKeyState(), KeyState::SessionOnly);
        QVERIFY(!own.connection.keyStoreProblem().isEmpty());
        ChatTestServer other(AIServiceConfig().signingKey);
        other.speakOpenAI({}, serverModels);
        own.connection.setServerBaseURL(other.baseUrl() + u"/v1"_s);
        QTRY_VERIFY(own.connection.isApiKeyReady());
        QCOMPARE(own.connection.apiKeyState(), KeyState::None);
        other.setReply({200, {{messageBody(u"Hi"_s), 0}}, Ending::Complete, {}});
        QCOMPARE(own.ask(), u"ok:Hi"_s);
        QVERIFY(!other.requests().constFirst().headers.contains("authorization"));
        own.connection.setServerBaseURL(own.f.server.baseUrl() + u"/v1"_s);
        QTRY_VERIFY(own.connection.isApiKeyReady());
        QCOMPARE(own.connection.apiKey(), u"sk-test"_s);

        // Only for this session, and never in the settings file.
        own.f.settings.sync();
        QFile file(own.f.settings.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("sk-test"));
        AIConnectionSettings restarted(&own.f.settings, u"varnholt-test"_s);
        restarted.ensureApiKeyLoaded();
        QTRY_VERIFY(restarted.isApiKeyReady());
        QCOMPARE(restarted.apiKeyState(), KeyState::None);
        QCOMPARE(restarted.serverModel(), serverModels.first());
    }

    // The assistant's "not configured" state follows the settings as they change.
    void configuredFollowsTheChoice()
    {
        Fixture f;
        AIConnectionSettings connection(&f.settings, u"varnholt-test"_s);
        f.service.setConnectionSettings(&connection);
        QSignalSpy configured(&f.service, &AIService::isConfiguredChanged);
        QVERIFY(f.service.isConfigured() && !f.service.usesOwnServer());
        connection.setKind(AIConnectionSettings::Kind::OpenAICompatible);
        QVERIFY(!f.service.isConfigured());
        connection.setServerBaseURL(u"http://localhost:11434/v1"_s);
        connection.setServerModel(u"llama3.1:8b"_s);
        QVERIFY(f.service.isConfigured());
        connection.setServerModel(u" "_s);
        connection.setKind(AIConnectionSettings::Kind::Proxy);
        QCOMPARE(configured.size(), 4);

        // A build without a proxy has only the own server.
        AIService noProxy(&f.store, &f.language, AIServiceConfig());
        noProxy.setConnectionSettings(&connection);
        QVERIFY(noProxy.usesOwnServer() && !noProxy.isConfigured());
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<ServerAddress::Problem>("problem");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("unencryptedRemote");
        using P = ServerAddress::Problem;
        const auto row = [](const char *typed, P problem, const char *stored = "", bool remote = false) {
            QTest::newRow(typed) << QString::fromUtf8(typed) << problem << QString::fromUtf8(stored)
                                 << remote;
        };
        row(" http://localhost:11434/v1// ", P::None, "http://localhost:11434/v1");
        row("HTTPS://api.example.com/v1", P::None, "https://api.example.com/v1");
        row("http://127.0.0.1:8080", P::None, "http://127.0.0.1:8080");
        row("http://[::1]:8080/v1", P::None, "http://[::1]:8080/v1");
        row("http://192.168.1.20:1234/v1", P::None, "http://192.168.1.20:1234/v1", true);
        row("", P::Empty);
        row("localhost:11434/v1", P::NeedsHttp);
        row("api.example.com/v1", P::NeedsHttp);
        row("ftp://example.com", P::NeedsHttp);
        row("http://", P::NotAnAddress);
        row("http://exa mple.com", P::NotAnAddress);
        row("http://example.com/v1?key=1", P::NotAnAddress);
        row("https://user:secret@example.com/v1", P::HasCredentials);
    }
    void addresses()
    {
        QFETCH(QString, typed);
        QFETCH(ServerAddress::Problem, problem);
        QFETCH(QString, stored);
        QFETCH(bool, unencryptedRemote);
        Fixture f;
        AIConnectionSettings connection(&f.settings, u"varnholt-test"_s);
        connection.setServerBaseURL(u"http://localhost:1/v1"_s);
        QCOMPARE(connection.setServerBaseURL(typed), problem);
        // Nothing is stored half-way.
        QCOMPARE(f.settings.value(AIConnectionSettings::serverBaseURLKey).toString(),
                 stored.isEmpty() ? u"http://localhost:1/v1"_s : stored);
        QCOMPARE(ServerAddress::isUnencryptedRemote(ServerAddress::parse(typed).base), unencryptedRemote);
        QVERIFY(ServerAddress::problemText(problem, typed, AppLanguage::Ja).isEmpty() ==
                (problem == ServerAddress::Problem::None));
    }

    // What a model list can be: empty, long, or no model list at all.
    void modelLists_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        const QString hint = u" Is this the address of an OpenAI-compatible API? It often ends in /v1."_s;
        QTest::newRow("none") << 200 << QByteArray(R"({"object":"list","data":[]})") << QString();
        QByteArray many = R"({"data":[)";
        for (int i = 0; i < 5000; ++i)
            many += QByteArray(i ? "," : "") + "{\"id\":\"model-" + QByteArray::number(i) + "\"}";
        QTest::newRow("5,000") << 200 << many + "]}" << u"5000"_s;
        QTest::newRow("web page") << 200 << QByteArray("<!doctype html><title>Router</title>")
                                  << u"failed: The server did not answer with JSON."_s + hint;
        QTest::newRow("other JSON") << 200 << QByteArray(R"({"status":"ok"})")
                                    << u"failed: The server answered, but not with a list of models."_s +
                                           hint;
        QTest::newRow("404 detail") << 404 << QByteArray(R"({"detail":"Not Found"})")
                                    << u"failed: API error: Not Found"_s + hint;
        QTest::newRow("404 page") << 404 << QByteArray("404 page not found")
                                  << u"failed: API error: HTTP 404"_s + hint;
        QTest::newRow("422 details") << 422 << QByteArray(R"({"detail":[{"msg":"a"},{"msg":"b"}]})")
                                     << u"failed: API error: a; b"_s;
    }
    void modelLists()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        OwnServer own;
        own.f.server.answerAnything();
        own.f.server.setReply({status, {{body, 0}}, Ending::Complete, {}});
        const QString listed = listModels(own.f.service);
        QCOMPARE(outcome == "5000"_L1 ? QString::number(listed.count(u',') + 1) : listed, outcome);
    }
};

QTEST_GUILESS_MAIN(TestAIOwnServer)
#include "tst_aiownserver.moc"
