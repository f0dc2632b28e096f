/*
 * Hands the statement back to its connection, which must outlive the lease.
 */
#include "storage/statement_lease.h"

#include "storage/connection.h"

namespace lumivale::server {

StatementLease::~StatementLease() {
    m_owner->giveBack(std::move(m_sql), std::move(m_statement));
}

} // namespace lumivale::server
