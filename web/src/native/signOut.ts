import { stopPushRegistration } from './push';
import { clearWidgetSnapshot } from './widgetSnapshot';

/** What the shell must forget before the key is removed: the push registration and the widget. */
export async function releaseNativeSession(): Promise<void> {
  await Promise.all([stopPushRegistration(), clearWidgetSnapshot()]);
}
