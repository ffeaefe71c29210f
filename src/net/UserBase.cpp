/*
 * Builds a user in two steps, first the object and then its manager.
 */
#include "net/UserBase.h"

namespace qel {

std::shared_ptr<UserBase> UserBase::Create(std::int64_t userId, std::shared_ptr<TcpClient> client)
{
    QEL_HOTFIX_STATIC(Create, userId, client);
    auto user = std::make_shared<UserBase>(Token{}, userId, std::move(client));
    // The manager needs the shared pointer to the user, which exists only once make_shared has
    // returned.
    user->actionManager = std::make_shared<qel::ActionManager>(userId, user);
    return user;
}

UserBase::UserBase(Token, std::int64_t id, std::shared_ptr<TcpClient> tcpClient)
    : userId(id), client(std::move(tcpClient))
{
}

} // namespace qel
