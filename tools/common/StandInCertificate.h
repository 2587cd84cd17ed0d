// A self-signed certificate for the stand-ins' https on the loopback: a fresh P-256 key made on
// this machine (none is kept in the sources), the certificate valid for 127.0.0.1 and localhost.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace standin {

// Writes the certificate (PEM) and its private key (PEM, owner-only); false when either fails.
inline bool MakeLoopbackCertificate(const std::string& certPath, const std::string& keyPath, long days = 825)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        X509_set_version(cert, 2);
        unsigned char serial[16];
        FILE* random = std::fopen("/dev/urandom", "rb");
        ok = random && std::fread(serial, 1, sizeof serial, random) == sizeof serial;
        if (random) std::fclose(random);
        serial[0] &= 0x7F;
        BIGNUM* number = ok ? BN_bin2bn(serial, sizeof serial, nullptr) : nullptr;
        ok = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert));
        BN_free(number);
    }
    if (ok) {
        // Valid from long before: the tests run the programs at moments they set, in the past too.
        ASN1_TIME_set(X509_getm_notBefore(cert), std::time_t(946684800));  // 2000-01-01
        X509_gmtime_adj(X509_getm_notAfter(cert), days * 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                                         std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"},
                                         std::pair{NID_ext_key_usage, "serverAuth"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            ok = ok && ext && X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
    }
    if (ok) {
        const mode_t mask = ::umask(077);
        FILE* out = std::fopen(keyPath.c_str(), "wb");
        ::umask(mask);
        ok = out && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
        if (out) ok = std::fclose(out) == 0 && ok;
    }
    if (ok) {
        FILE* out = std::fopen(certPath.c_str(), "wb");
        ok = out && PEM_write_X509(out, cert);
        if (out) ok = std::fclose(out) == 0 && ok;
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace standin
