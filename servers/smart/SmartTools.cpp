// The smart edge servers.
