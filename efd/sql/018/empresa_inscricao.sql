/* The run's company and its state registration as the file's opening record writes it, with the
   digits it holds and its state: the run refuses a company whose registration holds no digit but
   zeros (missing, blank, zeros or "ISENTO") or fails the check digits of its state (0000 field IE:
   "será conferido o dígito verificador (DV) da Inscrição Estadual informada, considerando-se a UF
   do informante", in every guide from 2.0.0). */
SELECT E.CODIGO_EMPRESA,
       TRIM(E.RAZAO_SOCIAL) RAZAO_SOCIAL,
       NVL(OBRIX.SO_NUMERO(E.INSCRICAO_ESTADUAL), ' ') DIGITOS,
       NVL(TRIM(E.INSCRICAO_ESTADUAL), ' ') INSCRICAO_ESTADUAL,
       NVL(TRIM(E.UF), ' ') UF
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa
