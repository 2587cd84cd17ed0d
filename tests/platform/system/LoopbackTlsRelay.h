// A TLS front on 127.0.0.1 for the HTTP client tests: it holds a self-signed certificate made at
// start (written to a PEM file the client trusts) and relays each connection, decrypted, to a
// plain loopback server.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat_test {

class LoopbackTlsRelay {
public:
    // Relays to the plain server on backendPort; the certificate goes to caFile.
    LoopbackTlsRelay(int backendPort, std::string caFile) : m_backend(backendPort), m_caFile(std::move(caFile))
    {
        if (!makeCertificate())
            return;
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
            ::pipe2(m_wake, O_CLOEXEC) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackTlsRelay()
    {
        if (m_wake[1] >= 0) {
            char c = 0;
            (void)!::write(m_wake[1], &c, 1);
        }
        if (m_acceptor.joinable())
            m_acceptor.join();
        for (auto& t : m_workers)
            t.join();
        for (int fd : {m_listen, m_wake[0], m_wake[1]})
            if (fd >= 0)
                ::close(fd);
        SSL_CTX_free(m_ctx);
        EVP_PKEY_free(m_key);
        X509_free(m_cert);
    }
    LoopbackTlsRelay(const LoopbackTlsRelay&) = delete;
    LoopbackTlsRelay& operator=(const LoopbackTlsRelay&) = delete;

    bool ready() const { return m_port != 0; }
    const std::string& caFile() const { return m_caFile; }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    bool makeCertificate()
    {
        m_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        m_cert = X509_new();
        if (!m_key || !m_cert)
            return false;
        X509_set_version(m_cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(m_cert), 3600);
        X509_set_pubkey(m_cert, m_key);
        X509_NAME* name = X509_get_subject_name(m_cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(m_cert, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, m_cert, m_cert, nullptr, nullptr, 0);
        for (const char* ext : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"}) {
            const std::string text(ext);
            const std::size_t eq = text.find('=');
            X509_EXTENSION* e = X509V3_EXT_conf(nullptr, &v3, text.substr(0, eq).c_str(), text.substr(eq + 1).c_str());
            if (!e)
                return false;
            X509_add_ext(m_cert, e, -1);
            X509_EXTENSION_free(e);
        }
        if (!X509_sign(m_cert, m_key, EVP_sha256()))
            return false;
        FILE* f = std::fopen(m_caFile.c_str(), "w");
        if (!f)
            return false;
        const bool written = PEM_write_X509(f, m_cert) == 1;
        std::fclose(f);
        m_ctx = SSL_CTX_new(TLS_server_method());
        return written && m_ctx && SSL_CTX_use_certificate(m_ctx, m_cert) == 1 &&
               SSL_CTX_use_PrivateKey(m_ctx, m_key) == 1;
    }

    void acceptLoop()
    {
        for (;;) {
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents)
                return;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                m_workers.emplace_back([this, fd] { relay(fd); });
        }
    }

    void relay(int client)
    {
        SSL* ssl = SSL_new(m_ctx);
        SSL_set_fd(ssl, client);
        const int backend = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(m_backend));
        if (SSL_accept(ssl) == 1 && backend >= 0 &&
            ::connect(backend, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
            char buf[16384];
            for (bool open = true; open;) {
                pollfd fds[3] = {{client, POLLIN, 0}, {backend, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
                if (SSL_pending(ssl) == 0 && ::poll(fds, 3, 5000) <= 0)
                    break;
                if (fds[2].revents)
                    break;
                if (SSL_pending(ssl) > 0 || fds[0].revents) {
                    const int n = SSL_read(ssl, buf, sizeof(buf));
                    open = n > 0 && ::send(backend, buf, static_cast<size_t>(n), MSG_NOSIGNAL) == n;
                }
                if (open && fds[1].revents) {
                    const ssize_t n = ::recv(backend, buf, sizeof(buf), 0);
                    open = n > 0 && SSL_write(ssl, buf, static_cast<int>(n)) == n;
                }
            }
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        if (backend >= 0)
            ::close(backend);
        ::close(client);
    }

    int m_backend;
    std::string m_caFile;
    EVP_PKEY* m_key = nullptr;
    X509* m_cert = nullptr;
    SSL_CTX* m_ctx = nullptr;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::thread m_acceptor;
    std::vector<std::thread> m_workers;
};

}  // namespace plat_test
