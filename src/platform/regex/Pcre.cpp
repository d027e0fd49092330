#include "platform/regex/Pcre.h"

#define PCRE2_CODE_UNIT_WIDTH 0
#include <pcre2.h>

namespace regex {

namespace {
// Enough for any honest expression on a long article; a rule that needs more
// is stopped instead of freezing the program.
constexpr uint32_t kMatchLimit = 50'000'000;
constexpr uint32_t kDepthLimit = 1'000'000;
constexpr uint32_t kHeapLimitKiB = 256 * 1024;

QString errorText8(int code)
{
    PCRE2_UCHAR8 buf[256];
    pcre2_get_error_message_8(code, buf, sizeof buf);
    return QString::fromLatin1(reinterpret_cast<const char *>(buf));
}
} // namespace

Pattern::~Pattern()
{
    if (m_width == Width::Bits8) {
        pcre2_match_data_free_8(static_cast<pcre2_match_data_8 *>(m_matchData));
        pcre2_match_context_free_8(static_cast<pcre2_match_context_8 *>(m_context));
        pcre2_code_free_8(static_cast<pcre2_code_8 *>(m_code));
    } else {
        pcre2_match_data_free_16(static_cast<pcre2_match_data_16 *>(m_matchData));
        pcre2_match_context_free_16(static_cast<pcre2_match_context_16 *>(m_context));
        pcre2_code_free_16(static_cast<pcre2_code_16 *>(m_code));
    }
}

std::unique_ptr<Pattern> Pattern::Compile(const QString &expression, Width width, const Options &o, QString *error)
{
    uint32_t flags = PCRE2_UCP;
    if (o.dotAll)
        flags |= PCRE2_DOTALL;
    if (o.multiline)
        flags |= PCRE2_MULTILINE;
    if (o.caseless)
        flags |= PCRE2_CASELESS;
    if (!o.greedy)
        flags |= PCRE2_UNGREEDY;
    int errCode = 0;
    PCRE2_SIZE errOffset = 0;
    std::unique_ptr<Pattern> p(new Pattern);
    p->m_width = width;
    if (width == Width::Bits8) {
        const QByteArray latin = expression.toLatin1();
        auto *code = pcre2_compile_8(reinterpret_cast<PCRE2_SPTR8>(latin.constData()), static_cast<PCRE2_SIZE>(latin.size()),
                                     flags, &errCode, &errOffset, nullptr);
        if (!code) {
            if (error)
                *error = QStringLiteral("%1 at offset %2").arg(errorText8(errCode)).arg(errOffset);
            return nullptr;
        }
        pcre2_jit_compile_8(code, PCRE2_JIT_COMPLETE);
        p->m_code = code;
        p->m_matchData = pcre2_match_data_create_from_pattern_8(code, nullptr);
        auto *ctx = pcre2_match_context_create_8(nullptr);
        pcre2_set_match_limit_8(ctx, kMatchLimit);
        pcre2_set_depth_limit_8(ctx, kDepthLimit);
        pcre2_set_heap_limit_8(ctx, kHeapLimitKiB);
        p->m_context = ctx;
        uint32_t n = 0;
        pcre2_pattern_info_8(code, PCRE2_INFO_CAPTURECOUNT, &n);
        p->m_groups = static_cast<int>(n);
    } else {
        flags |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
        auto *code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(expression.utf16()),
                                      static_cast<PCRE2_SIZE>(expression.size()), flags, &errCode, &errOffset, nullptr);
        if (!code) {
            if (error)
                *error = QStringLiteral("%1 at offset %2").arg(errorText8(errCode)).arg(errOffset);
            return nullptr;
        }
        pcre2_jit_compile_16(code, PCRE2_JIT_COMPLETE);
        p->m_code = code;
        p->m_matchData = pcre2_match_data_create_from_pattern_16(code, nullptr);
        auto *ctx = pcre2_match_context_create_16(nullptr);
        pcre2_set_match_limit_16(ctx, kMatchLimit);
        pcre2_set_depth_limit_16(ctx, kDepthLimit);
        pcre2_set_heap_limit_16(ctx, kHeapLimitKiB);
        p->m_context = ctx;
        uint32_t n = 0;
        pcre2_pattern_info_16(code, PCRE2_INFO_CAPTURECOUNT, &n);
        p->m_groups = static_cast<int>(n);
    }
    return p;
}

MatchResult Pattern::Match(const void *subject, qsizetype length, qsizetype offset, std::vector<qsizetype> &ovector,
                           QString *error) const
{
    int rc;
    PCRE2_SIZE *ov;
    if (m_width == Width::Bits8) {
        auto *md = static_cast<pcre2_match_data_8 *>(m_matchData);
        rc = pcre2_match_8(static_cast<pcre2_code_8 *>(m_code), static_cast<PCRE2_SPTR8>(subject),
                           static_cast<PCRE2_SIZE>(length), static_cast<PCRE2_SIZE>(offset), 0, md,
                           static_cast<pcre2_match_context_8 *>(m_context));
        ov = pcre2_get_ovector_pointer_8(md);
    } else {
        auto *md = static_cast<pcre2_match_data_16 *>(m_matchData);
        rc = pcre2_match_16(static_cast<pcre2_code_16 *>(m_code), static_cast<PCRE2_SPTR16>(subject),
                            static_cast<PCRE2_SIZE>(length), static_cast<PCRE2_SIZE>(offset), 0, md,
                            static_cast<pcre2_match_context_16 *>(m_context));
        ov = pcre2_get_ovector_pointer_16(md);
    }
    if (rc == PCRE2_ERROR_NOMATCH)
        return MatchResult::NoMatch;
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
        rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        if (error)
            *error = errorText8(rc);
        return MatchResult::LimitExceeded;
    }
    if (rc < 0) {
        if (error)
            *error = errorText8(rc);
        return MatchResult::Error;
    }
    ovector.assign(static_cast<size_t>(2 * (m_groups + 1)), -1);
    for (int g = 0; g <= m_groups; ++g) {
        if (g >= rc || ov[2 * g] == PCRE2_UNSET)
            continue;
        ovector[2 * g] = static_cast<qsizetype>(ov[2 * g]);
        ovector[2 * g + 1] = static_cast<qsizetype>(ov[2 * g + 1]);
    }
    return MatchResult::Match;
}

} // namespace regex
