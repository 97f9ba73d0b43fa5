// New-mail announcements per device. A device first seen now is not told
// about older mail; after that every new unread inbound letter (not spam)
// is listed until the device acknowledges it or the letter is read.
import { isUnread } from '../mail/mailbox.mjs';

export class Announcements {
  #clients = new Map();

  constructor(mailbox) {
    this.mailbox = mailbox;
  }

  #client(id) {
    let client = this.#clients.get(id);
    if (!client) {
      client = { since: this.mailbox.seq, acknowledged: new Set() };
      this.#clients.set(id, client);
    }
    return client;
  }

  pending(clientId) {
    const client = this.#client(clientId);
    return this.mailbox
      .all()
      .filter(
        (l) =>
          l.seq > client.since &&
          !l.deleted &&
          l.kind !== 'spam' &&
          isUnread(l) &&
          !client.acknowledged.has(l.id),
      )
      .sort((a, b) => a.seq - b.seq);
  }

  acknowledge(clientId, ids) {
    const client = this.#client(clientId);
    let count = 0;
    for (const id of ids) {
      const letter = this.mailbox.byId(id);
      if (letter && !client.acknowledged.has(letter.id)) {
        client.acknowledged.add(letter.id);
        count += 1;
      }
    }
    return count;
  }
}
