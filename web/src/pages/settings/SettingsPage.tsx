import { Alert } from '@/frame/components/Alert';
import { PageHeader } from '@/frame/components/PageHeader';
import { useI18n } from '../../i18n/useI18n';
import { isDesktopShell } from '@/env/setting';
import { inShell } from '@/env/shell';
import { AccountCard } from './AccountCard';
import { BackgroundCard } from './BackgroundCard';
import { CalendarCard } from './CalendarCard';
import { ExternalModelsCard } from './ExternalModelsCard';
import { LessonsCard } from './LessonsCard';
import { MenuOrderCard } from './MenuOrderCard';
import { ModelsCard } from './ModelsCard';
import { NotificationsCard } from './NotificationsCard';
import { SharedMailboxesCard } from './SharedMailboxesCard';
import { SignatureCard } from './SignatureCard';
import { UpdatesCard } from './UpdatesCard';
import { useSettingsPage } from './useSettingsPage';
import './SettingsPage.css';

export default function SettingsPage() {
  const { t } = useI18n();
  const page = useSettingsPage();
  const { working, saved, banners, busy } = page;
  const desktop = isDesktopShell();
  const settingsSaving = busy === 'settings';

  return (
    <div className="settings">
      <PageHeader title={t('Настройки')} subtitle={t('Почтовый ящик, модели и синхронизация')} />
      {desktop ? <UpdatesCard /> : null}
      {banners.success ? <Alert kind="success">{t(banners.success)}</Alert> : null}
      {banners.error ? <Alert kind="error">{t(banners.error)}</Alert> : null}
      {working && saved ? (
        <div className="settings-pair">
          <SignatureCard
            html={
              typeof working['mail.signature_html'] === 'string'
                ? working['mail.signature_html']
                : ''
            }
            saving={settingsSaving}
            onSave={(html) => page.save({ 'mail.signature_html': html })}
          />
          <MenuOrderCard order={saved['ui.nav_order']} onSave={page.saveWhole} />
        </div>
      ) : null}
      <ExternalModelsCard />
      {desktop ? <BackgroundCard /> : null}
      {inShell() ? <NotificationsCard /> : null}
      <CalendarCard
        onError={(text) => page.setBanners((current) => ({ ...current, error: text }))}
      />
      <LessonsCard />
      {working ? (
        <SharedMailboxesCard
          value={working['cases.source_addresses']}
          busy={busy !== null}
          saving={settingsSaving}
          onChange={(addresses) => page.edit('cases.source_addresses', addresses)}
          onSave={() => void page.save()}
        />
      ) : null}
      <AccountCard
        key={page.loadCount}
        account={page.account}
        loaded={page.loaded}
        busy={busy}
        run={page.runExclusive}
        onSaved={page.setAccount}
        setBanners={page.setBanners}
      />
      {working && saved ? (
        <ModelsCard
          working={working}
          saved={saved}
          models={page.models}
          modelsError={page.modelsError}
          busy={busy !== null}
          saving={settingsSaving}
          onEdit={page.edit}
          onSave={() => void page.save()}
        />
      ) : null}
    </div>
  );
}
