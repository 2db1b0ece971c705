/*
 * Builds the fixed success reply once, on first call; each caller gets that object.
 */
#include "features/common/data/models/response_model.h"

namespace zorv {

const ResponseModel& ResponseModel::successReply()
{
    static const ResponseModel reply {true, Json::object(), ErrorModel {"", -1}};
    return reply;
}

} // namespace zorv
