// The local cloud's request handling: arbitrary paths, queries, headers and bodies sent to a
// server running in this process. "@TOKEN@" in the path, query or body stands for a valid ID
// token and "@KEY@" for the web API key, so the fuzzer reaches past the checks.
//
// Input: one byte choosing the service and the method, then path, query, header lines and body
// separated by NUL bytes.
#include "TunewellCloud/CloudServer.h"

#include <arpa/inet.h>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view ApiKey = "AIzaFuzzKey0000000000000000000000000000";

// The server of the whole run, in a temporary data folder; stopped when the run ends.
struct Cloud {
    Cloud();
    ~Cloud();
    std::filesystem::path folder;
    std::unique_ptr<TunewellCloud::CloudServer> server;
    std::thread thread;
    std::string idToken;
};

Cloud &TheCloud();

// Sends Request on a fresh connection and answers everything read until the server closes it.
// A server that neither answers nor closes within 10 s is a hang.
std::string Exchange(int Port, const std::string &Request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        std::perror("socket");
        std::abort();
    }
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(Port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::perror("connect");
        std::abort();
    }
    std::size_t sent = 0;
    while (sent < Request.size()) {
        const auto n = ::send(fd, Request.data() + sent, Request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break; // the server may refuse a request before reading all of it
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    std::array<char, 4096> buffer;
    for (;;) {
        const auto n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                std::fprintf(stderr, "local cloud fuzz: no answer within 10 s\n");
                std::abort();
            }
            break;
        }
        answer.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

std::string Replace(std::string Text, std::string_view From, std::string_view To) {
    for (auto at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size())) {
        Text.replace(at, From.size(), To);
    }
    return Text;
}

std::string WithTokens(std::string Text) {
    return Replace(Replace(std::move(Text), "@TOKEN@", TheCloud().idToken), "@KEY@", ApiKey);
}

// Path and query characters outside the visible ASCII a request line may carry, escaped.
std::string RequestLineText(std::string_view Raw) {
    std::string out;
    for (const unsigned char c : WithTokens(std::string(Raw))) {
        if (c > 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

bool IsTokenCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The well-formed "Name: value" lines of Raw, less those that frame the message or open a stream.
std::string HeaderLines(std::string_view Raw) {
    std::string out;
    while (!Raw.empty()) {
        const auto end = Raw.find('\n');
        std::string_view line = Raw.substr(0, end);
        Raw.remove_prefix(end == std::string_view::npos ? Raw.size() : end + 1);
        const auto colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos || line.find('\r') != std::string_view::npos) {
            continue;
        }
        const auto name = line.substr(0, colon);
        bool wellFormed = true;
        for (const char c : name) {
            wellFormed = wellFormed && IsTokenCharacter(c);
        }
        std::string lower(name);
        for (auto &c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (!wellFormed || lower == "content-length" || lower == "transfer-encoding" ||
            lower == "connection" || lower == "expect" ||
            line.find("event-stream") != std::string_view::npos) {
            continue;
        }
        out += line;
        out += "\r\n";
    }
    return out;
}

Cloud::Cloud() {
    // In memory where the system offers it: every write is made durable, and a disk's flushes
    // would set the pace of the whole run.
    const bool inMemory = ::access("/dev/shm", W_OK) == 0;
    std::string pattern = std::string(inMemory ? "/dev/shm" : "/tmp") + "/tunewell-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::abort();
    }
    folder = pattern;
    TunewellCloud::CloudOptions options;
    options.dataFolder = folder;
    options.databasePort = 0;
    options.authPort = 0;
    options.apiKey = ApiKey;
    options.projectId = "tunewell-fuzz";
    options.threads = 4;
    options.keepAliveSeconds = 1;
    options.bodyLimitBytes = 1 << 20;
    server = std::make_unique<TunewellCloud::CloudServer>(options);
    server->bind();
    thread = std::thread([this] { server->run(); });
}

Cloud::~Cloud() {
    server->stop();
    thread.join();
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

Cloud &TheCloud() {
    static Cloud cloud;
    return cloud;
}

void SignIn(Cloud &cloud) {
    const std::string body = R"({"returnSecureToken":true})";
    const auto answer = Exchange(
        cloud.server->authPort(),
        "POST /www.googleapis.com/identitytoolkit/v3/relyingparty/signupNewUser?key=" + std::string(ApiKey) +
            " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
            "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
            body);
    const auto start = answer.find("\r\n\r\n");
    const auto json =
        nlohmann::json::parse(answer.substr(start == std::string::npos ? 0 : start + 4), nullptr, false);
    if (!json.is_object() || !json.contains("idToken")) {
        std::fprintf(stderr, "local cloud fuzz: no ID token from the identity service:\n%s\n",
                     answer.c_str());
        std::abort();
    }
    cloud.idToken = json["idToken"].get<std::string>();
}

std::vector<std::string_view> Parts(std::string_view Text, std::size_t Count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < Count) {
        const auto end = Text.find('\0');
        parts.push_back(Text.substr(0, end));
        Text.remove_prefix(end == std::string_view::npos ? Text.size() : end + 1);
    }
    parts.push_back(Text);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    SignIn(TheCloud());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
    if (Size < 1) {
        return 0;
    }
    static constexpr std::array<std::string_view, 5> Methods = {"GET", "PUT", "POST", "PATCH", "DELETE"};
    Cloud &cloud = TheCloud();
    const bool toDatabase = (Data[0] & 1) == 0;
    const auto method = Methods[(Data[0] >> 1) % Methods.size()];
    const auto parts = Parts(std::string_view(reinterpret_cast<const char *>(Data) + 1, Size - 1), 4);
    const std::string body = WithTokens(std::string(parts[3]));
    std::string target = "/" + RequestLineText(parts[0]);
    if (!parts[1].empty()) {
        target += "?" + RequestLineText(parts[1]);
    }
    std::string request =
        std::string(method) + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + HeaderLines(parts[2]) +
        "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    Exchange(toDatabase ? cloud.server->databasePort() : cloud.server->authPort(), request);
    return 0;
}
