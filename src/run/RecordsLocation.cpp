/*
 * Tells a PostgreSQL URI from a SQLite path, hides a URI's password wherever it would be shown,
 * and opens the records store a location names. Two finders each give the password's place in a
 * URI as a span. ShownLocation masks those spans in the location itself, and WithoutPassword takes
 * the secret at those spans and masks it anywhere in another text, such as a database's error.
 * OpenRecordsStore turns each SqlError, whether from connecting or from the migration the store's
 * constructor runs, into one failure message built with both.
 */
#include "run/RecordsLocation.h"

#include "common/FileAccess.h"
#include "run/PostgresConnection.h"
#include "run/RecordsMessages.h"
#include "run/SqliteConnection.h"

#include <array>
#include <string_view>

namespace tindrel {
namespace {

constexpr std::array<std::string_view, 2> kPostgresSchemes{"postgresql://", "postgres://"};
constexpr std::string_view kHidden = "***";

// Where the password of a URI lies in it: behind "user:" before '@', or a "password=" parameter.
struct Span {
    // npos with length 0, the default, is what a finder returns when the URI has no such password.
    std::size_t at = std::string::npos;
    std::size_t length = 0;
};

Span userPassword(const std::string& uri) {
    const auto scheme = uri.find("://");
    if (scheme == std::string::npos)
        return {};
    const auto authorityStart = scheme + 3;
    const auto authorityEnd = uri.find_first_of("/?", authorityStart);
    const auto at = uri.rfind('@', authorityEnd == std::string::npos ? uri.size() : authorityEnd);
    if (at == std::string::npos || at < authorityStart)
        return {};
    // The first ':' after the scheme splits user from password; a ':' past the '@' belongs to the
    // port, so no password is found.
    const auto colon = uri.find(':', authorityStart);
    if (colon == std::string::npos || colon > at)
        return {};
    return {colon + 1, at - colon - 1};
}

Span parameterPassword(const std::string& uri) {
    for (std::size_t from = 0;;) {
        const auto at = uri.find("password=", from);
        if (at == std::string::npos)
            return {};
        // Only a whole parameter name counts: in "?sslpassword=x" the 'l' before "password=" makes
        // it skip and search on.
        if (at > 0 && (uri[at - 1] == '?' || uri[at - 1] == '&' || uri[at - 1] == ' ')) {
            const auto start = at + 9;
            // The value ends at '&', or at a space in the keyword form "host=h password=p".
            const auto end = uri.find_first_of("& ", start);
            return {start, (end == std::string::npos ? uri.size() : end) - start};
        }
        from = at + 1;
    }
}

} // namespace

bool RecordsLocation::postgres() const {
    for (const auto scheme : kPostgresSchemes)
        if (text.starts_with(scheme))
            return true;
    return false;
}

std::string ShownLocation(const std::string& location) {
    std::string shown = location.empty() ? kDefaultRecordsFile : location;
    // The parameter lies behind the user's password, so it is hidden first.
    for (const auto& find : {parameterPassword, userPassword}) {
        const Span password = find(shown);
        if (password.at != std::string::npos)
            shown.replace(password.at, password.length, kHidden);
    }
    return shown;
}

std::string WithoutPassword(std::string text, const std::string& location) {
    for (const auto& find : {parameterPassword, userPassword}) {
        const Span password = find(location);
        // An empty password is skipped, since finding "" would match at every position of the
        // text.
        if (password.at == std::string::npos || password.length == 0)
            continue;
        const std::string secret = location.substr(password.at, password.length);
        // The search resumes past the inserted "***", so a secret that "***" itself holds, such as
        // "*", is not found again in what was just replaced.
        for (auto at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + kHidden.size()))
            text.replace(at, secret.size(), kHidden);
    }
    return text;
}

Result<std::unique_ptr<RecordsStore>> OpenRecordsStore(const RecordsLocation& location,
                                                       const std::filesystem::path& workingFolder) {
    try {
        if (location.postgres())
            return std::make_unique<RecordsStore>(OpenPostgres(location.text));
        // A relative path is joined under the working folder; an absolute one replaces it, as
        // std::filesystem's operator/ does.
        const std::filesystem::path file =
            workingFolder / (location.text.empty() ? kDefaultRecordsFile : location.text);
        // Thrown as an SqlError so that the catch below reports it with the same message as a
        // database that cannot be reached.
        if (!CreateFolders(file.parent_path(), Durability::Flushed))
            throw SqlError("its folder " + file.parent_path().string() + " cannot be made");
        return std::make_unique<RecordsStore>(OpenSqlite(file));
    } catch (const SqlError& e) {
        return Fail(
            MessageOf(RecordsMessage::StoreUnreachable,
                      {ShownLocation(location.text), WithoutPassword(e.what(), location.text)}));
    }
}

} // namespace tindrel
