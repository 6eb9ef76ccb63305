#include "gui/common/modal_scope.h"

ModalScope::ModalScope(ModalHost *host)
    : m_host(host)
{
    if (!m_host)
        return;
    m_host->setTrayEnabled(false);
    m_host->UpdateTopMosts(false);
}

ModalScope::~ModalScope()
{
    if (!m_host)
        return;
    m_host->UpdateTopMosts(true);
    m_host->setTrayEnabled(true);
}
