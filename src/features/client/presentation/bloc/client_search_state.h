#pragma once

#include "features/client/data/models/client_model.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// Where the client search looks: always in the stored clients.
enum class SearchMode { offLine };

// The rows on show, shared between the copies of the state; compared by their clients.
class ClientRows {
public:
    ClientRows()
        : rows_(std::make_shared<const std::vector<ClientModel>>())
    { }
    explicit ClientRows(std::vector<ClientModel> rows)
        : rows_(std::make_shared<const std::vector<ClientModel>>(std::move(rows)))
    { }

    const std::vector<ClientModel>& list() const { return *rows_; }
    std::size_t size() const { return rows_->size(); }
    bool sameListAs(const ClientRows& other) const { return rows_ == other.rows_; }

    bool operator==(const ClientRows& other) const
    {
        return rows_ == other.rows_ || *rows_ == *other.rows_;
    }

private:
    std::shared_ptr<const std::vector<ClientModel>> rows_;
};

struct ClientSearchState {
    SearchMode searchMode = SearchMode::offLine;
    // The client chosen; while present the list gives way to the found-client view.
    std::optional<ClientModel> client;
    std::string errorMessage;
    SubmissionStatus status = SubmissionStatus::initial;
    // The search text as the field last sent it.
    QString searchText;
    ClientRows clients;

    bool operator==(const ClientSearchState&) const = default;

    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<std::optional<ClientModel>> client = std::nullopt;
        std::optional<std::string> errorMessage = std::nullopt;
        std::optional<SubmissionStatus> status = std::nullopt;
        std::optional<ClientRows> clients = std::nullopt;
        std::optional<QString> searchText = std::nullopt;
    };
    ClientSearchState copyWith(Changes changes) const;
};

} // namespace zorv
