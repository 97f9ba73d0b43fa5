// New-mail announcements for the desktop worker, and the phone push
// registry (which this server does not provide).
import { HttpError, fail, json, noContent } from '../lib/http.mjs';
import { preview } from '../mail/text.mjs';

const CLIENT_ID = /^[0-9a-f-]{36}$/i;

function clientId(value) {
  if (typeof value !== 'string' || !CLIENT_ID.test(value))
    throw new HttpError(422, 'Поле «client_id» должно быть UUID устройства');
  return value.toLowerCase();
}

export function register(router, { state }) {
  router.get('/api/notifications/mail', (ctx) => {
    const letters = state.announcements.pending(clientId(ctx.query.get('client_id')));
    return json({
      ids: letters.map((l) => l.id),
      messages: letters.map((l) => ({
        id: l.id,
        sender: l.from.name || l.from.address,
        subject: l.subject,
        preview: preview(l.body_text ?? '', l.quote_offset, 140),
      })),
    });
  });

  router.post('/api/notifications/mail/ack', async (ctx) => {
    const body = await ctx.json();
    const client = clientId(body.client_id);
    if (!Array.isArray(body.ids) || body.ids.some((id) => typeof id !== 'string'))
      throw new HttpError(422, 'Поле «ids» должно быть списком строк');
    return json({ ok: true, acknowledged: state.announcements.acknowledge(client, body.ids) });
  });

  // No push service is configured here, so phones fall back to polling.
  router.get('/api/notifications/push', () => json({ configured: false, environment: null }));
  router.put('/api/notifications/push', () =>
    fail(503, 'Push-уведомления на этом сервере не настроены'),
  );
  router.put('/api/notifications/push/:id/preview', () =>
    fail(503, 'Push-уведомления на этом сервере не настроены'),
  );
  router.delete('/api/notifications/push/:id', () => noContent());
}
