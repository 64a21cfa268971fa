// Several XML files read and parsed at once, on worker threads beside the calling one.
#pragma once

#include <vector>

class XmlDocument;

// Loads every document (as XmlDocument::Load) and returns each one's result, in the documents' order.
// The documents are touched by one thread each and are the caller's again when this returns.
std::vector<bool> LoadXmlDocuments(const std::vector<XmlDocument*>& documents);
