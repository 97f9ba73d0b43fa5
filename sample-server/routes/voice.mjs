// Dictation needs a speech recogniser, which this server does not have:
// it says so plainly instead of inventing text.
import { fail } from '../lib/http.mjs';

export function register(router) {
  router.post('/api/voice/transcribe', async (ctx) => {
    await ctx.form();
    return fail(503, 'Распознавание речи на этом сервере не подключено');
  });
}
