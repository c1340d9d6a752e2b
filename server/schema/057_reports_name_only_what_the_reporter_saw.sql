-- A report may name a meetup and a message only when the reporter is one of
-- the meetup's members and the message is of that meetup (or of one the
-- reporter is a member of, when no meetup is named): ids the reporter never
-- had access to are refused like any other invalid report.
create or replace function public.report_user(p_user uuid, p_reason text, p_details text, p_meetup uuid default null,
                                              p_message uuid default null) returns json
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  allowed integer := public.social_limit('reports_per_day', 10);
  message_meetup uuid;
begin
  if p_user is null or p_user = caller or not exists (select from auth.users u where u.id = p_user)
     or p_reason is null or p_reason not in ('spam', 'harassment', 'inappropriate', 'impersonation', 'other')
     or char_length(coalesce(p_details, '')) > 500 then
    return json_build_object('status', 'invalid');
  end if;
  if p_meetup is not null and not private.is_meetup_member(p_meetup, caller) then
    return json_build_object('status', 'invalid');
  end if;
  if p_message is not null then
    select m.meetup_id into message_meetup from public.meetup_messages m where m.id = p_message;
    if message_meetup is null or (p_meetup is not null and message_meetup <> p_meetup)
       or not private.is_meetup_member(message_meetup, caller) then
      return json_build_object('status', 'invalid');
    end if;
  end if;
  perform pg_advisory_xact_lock(hashtextextended('report:' || caller::text, 0));
  if (select count(*) from public.user_reports r
       where r.reporter_id = caller and r.created_at > now() - interval '1 day') >= allowed then
    return json_build_object('status', 'limit');
  end if;
  insert into public.user_reports (reporter_id, reported_id, reason, details, meetup_id, message_id)
  values (caller, p_user, p_reason, coalesce(p_details, ''), p_meetup, p_message);
  return json_build_object('status', 'sent');
end
$$;
