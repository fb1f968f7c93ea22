#pragma once
// The texts of the questions about encryption: whether to go on with a
// server that offers none, and whether to trust a certificate that did not
// pass verification. Each has a key in the Encryption section of a language
// file and a built-in Hungarian text, both in the one list below.

#include <QString>
#include <array>

// TEXT(key, built-in text in UTF-8). Values put in:
//   CertificateIntro: %1 is the host and port
//   CertificateSubject, CertificateIssuer, CertificateFingerprint: %1 the value
//   CertificateValidity: %1 and %2 are the first and last day
#define PEMBROOK_PROMPT_TEXTS(TEXT)                                                                                      \
    TEXT(UnencryptedTitle, "Titkosítatlan kapcsolat")                                                                    \
    TEXT(UnencryptedQuestion,                                                                                            \
         "Ez a szerver nem kínál titkosítást; a jelszó titkosítatlanul menne át a hálózaton. Folytatja?")                \
    TEXT(UnencryptedDontAsk, "Ne kérdezze többé ennél a szervernél")                                                     \
    TEXT(Continue, "Folytatás")                                                                                          \
    TEXT(Cancel, "Mégse")                                                                                                \
    TEXT(CertificateTitle, "A szerver tanúsítványa")                                                                     \
    TEXT(CertificateIntro, "A(z) %1 szerver tanúsítványa nem igazolható.")                                               \
    TEXT(CertificateChanged,                                                                                             \
         "Figyelem: a tanúsítvány megváltozott, amióta megbízhatónak jelölte! Csak akkor bízzon meg benne, ha " \
         "tudja, miért változott.")                                                                                      \
    TEXT(CertificateSubject, "Tulajdonos: %1")                                                                           \
    TEXT(CertificateIssuer, "Kiállító: %1")                                                                              \
    TEXT(CertificateValidity, "Érvényes: %1 – %2")                                                                       \
    TEXT(CertificateFingerprint, "SHA-256 ujjlenyomat: %1")                                                              \
    TEXT(CertificateProblems, "Problémák:")                                                                              \
    TEXT(Trust, "Megbízom benne")

enum class PromptText {
#define PEMBROOK_PROMPT_TEXT_NAME(key, text) key,
    PEMBROOK_PROMPT_TEXTS(PEMBROOK_PROMPT_TEXT_NAME)
#undef PEMBROOK_PROMPT_TEXT_NAME
};

inline constexpr auto PromptBuiltInTexts = std::to_array<const char *>({
#define PEMBROOK_PROMPT_TEXT_TEXT(key, text) text,
    PEMBROOK_PROMPT_TEXTS(PEMBROOK_PROMPT_TEXT_TEXT)
#undef PEMBROOK_PROMPT_TEXT_TEXT
});
inline constexpr int PromptTextCount = static_cast<int>(PromptBuiltInTexts.size());

// The texts in use, in the order of the enumeration.
class PromptTexts {
public:
    PromptTexts();  // the built-in texts
    QString &operator[](PromptText text) { return texts_[static_cast<int>(text)]; }
    const QString &operator[](PromptText text) const { return texts_[static_cast<int>(text)]; }

private:
    std::array<QString, PromptTextCount> texts_;
};
