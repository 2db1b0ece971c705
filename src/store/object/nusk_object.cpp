/*
 * Keeps, for each bound record, the box and key it is stored under and how many times each
 * resolved list holds it. Lists call linkNuskList and unlinkNuskList to keep those counts;
 * dispose() marks every list that still exists and has resolved elements as invalidated, so that
 * list drops the record on its next access, then clears the links and the binding.
 */
#include "store/object/nusk_object.h"

#include "store/binary/errors.h"
#include "store/box/box_base.h"
#include "store/object/nusk_list.h"

namespace zorv::store {

int NuskObject::nuskListCount(const NuskListImpl& list) const noexcept
{
    auto it = nuskLists_.find(&list);
    return it == nuskLists_.end() ? 0 : it->second.count;
}

void NuskObject::bindInternal(const BoxBase& box, const Key& key)
{
    // Binding again to the same box is allowed; the key check applies only while already bound,
    // and an equal key changes nothing.
    if (box_ != nullptr && box_ != &box) {
        throw NuskError("The same instance of an NuskObject cannot be stored in two different "
                        "boxes.");
    }
    if (box_ != nullptr && key_ && !(*key_ == key)) {
        throw NuskError("The same instance of an NuskObject cannot be stored with two different "
                        "keys (\""
            + key_->toString() + "\" and \"" + key.toString() + "\").");
    }
    box_ = &box;
    key_ = key;
}

void NuskObject::linkNuskList(const std::shared_ptr<NuskListImpl>& list)
{
    // operator[] creates a link with count 0 on first use.
    Link& link = nuskLists_[list.get()];
    link.list = list;
    ++link.count;
}

void NuskObject::unlinkNuskList(const NuskListImpl& list)
{
    auto it = nuskLists_.find(&list);
    // The entry is erased when the count reaches 0, so nuskListCount reports 0 for it.
    if (it != nuskLists_.end() && --it->second.count <= 0) {
        nuskLists_.erase(it);
    }
}

void NuskObject::dispose()
{
    for (auto& [raw, link] : nuskLists_) {
        if (auto list = link.list.lock(); list && list->hasResolved()) {
            list->invalidate();
        }
    }
    nuskLists_.clear();
    box_ = nullptr;
    key_.reset();
}

} // namespace zorv::store
